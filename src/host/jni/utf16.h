#pragma once
// Java strings are UTF-16. JNI's own UTF-8 entry point expects Java's modified UTF-8 and misreads
// (or, with checks on, aborts on) ordinary UTF-8 outside the basic plane or malformed bytes, so the
// game converts its text itself.

#include <string>

namespace host {

// Malformed or overlong sequences become U+FFFD; characters above U+FFFF become surrogate pairs.
std::u16string Utf16FromUtf8(const std::string& text);

}  // namespace host
