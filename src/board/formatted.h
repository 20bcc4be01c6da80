#pragma once
// printf into a std::string, for messages and labels; text past 511 bytes is cut.

#include <cstdarg>
#include <cstdio>
#include <string>

namespace board {

__attribute__((format(printf, 1, 2))) inline std::string Formatted(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

}  // namespace board
