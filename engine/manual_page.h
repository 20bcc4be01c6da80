#pragma once
// Manual pages in roff (man(7)), written by the programs themselves from the option tables they
// also print with --help, so the installed page and the program cannot say different things.

#include <string>
#include <vector>

namespace engine {

struct ManualOption {
    std::string names;  // "-h, --help" or "--window"
    std::string value;  // "WxH"; empty for a switch
    std::string help;
};

struct ManualSection {
    std::string title;                    // "OPTIONS", "FILES", ...
    std::vector<std::string> paragraphs;  // plain text, before the options
    std::vector<ManualOption> options;    // shown as a tagged list
    bool subsection = false;              // a part of the section before it
};

struct ManualPage {
    std::string name;     // "linkloop"
    std::string section;  // "6"
    std::string version;  // "0.1"
    std::string summary;  // the NAME line's text after the dash
    std::string synopsis;
    std::vector<ManualSection> sections;  // after NAME and SYNOPSIS
};

// Plain text made safe for roff: backslashes doubled, a leading dot or quote guarded, hyphens
// kept as minus signs so options can be copied and searched for.
std::string RoffText(const std::string& text);

std::string WriteManualPage(const ManualPage& page);

}  // namespace engine
