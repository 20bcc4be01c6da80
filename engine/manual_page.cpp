/*
 * Builds a whole man page as one roff string, header first, then name, synopsis and sections in
 * the order given, passing the prose through an escaper so that roff requests come from the writer
 * and not from the text.
 */
#include "engine/manual_page.h"

namespace engine {

std::string RoffText(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool lineStart = true;
    for (const char c : text) {
        // Roff takes a dot or quote that opens a line for a request, so a zero-width \& goes
        // before it: ".nh" becomes "\&.nh".
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        lineStart = c == '\n';
    }
    return out;
}

std::string WriteManualPage(const ManualPage& page) {
    auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    };
    std::string out;
    out += ".TH \"" + upper(page.name) + "\" \"" + page.section + "\" \"\" \"" + RoffText(page.name) + " " +
           page.version + "\"\n";
    // Left-aligned and unhyphenated: option names and paths stay whole.
    out += ".nh\n.ad l\n";
    out += ".SH NAME\n" + RoffText(page.name) + " \\- " + RoffText(page.summary) + "\n";
    out += ".SH SYNOPSIS\n" + RoffText(page.synopsis) + "\n";
    for (const ManualSection& section : page.sections) {
        out += (section.subsection ? ".SS \"" : ".SH \"") + RoffText(section.title) + "\"\n";
        for (const std::string& paragraph : section.paragraphs) out += ".PP\n" + RoffText(paragraph) + "\n";
        for (const ManualOption& option : section.options) {
            // The line after .TP is the tag, so names and value share it. Names are escaped before
            // the font switches go round them, or \fB would print as text.
            out += ".TP\n\\fB" + RoffText(option.names) + "\\fR";
            if (!option.value.empty()) out += " \\fI" + RoffText(option.value) + "\\fR";
            out += "\n" + RoffText(option.help) + "\n";
        }
    }
    return out;
}

}  // namespace engine
