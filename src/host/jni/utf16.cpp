/*
 * Decodes UTF-8 by hand into UTF-16 code units: the lead byte gives the length, continuation bytes
 * add six bits each, and a bad sequence costs one byte and one replacement character before
 * decoding resumes.
 */
#include "src/host/jni/utf16.h"

namespace host {

std::u16string Utf16FromUtf8(const std::string& text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes: four bytes give at
    // most two.
    out.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
            least = 0x10000;
        }
        bool valid = length > 0 && i + static_cast<size_t>(length) <= size;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
            } else {
                code = (code << 6) | (next & 0x3Fu);
            }
        }
        // The lower bound rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        // Surrogate codes are not characters and are refused too.
        if (valid && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(static_cast<char16_t>(kReplacement));
            i += 1;
            continue;
        }
        i += static_cast<size_t>(length);
        if (code >= 0x10000) {
            code -= 0x10000;
            // U+1F600 leaves 0xF600 here: the high ten bits 0x3D give D83D and the low ten 0x200
            // give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

}  // namespace host
