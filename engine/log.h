#pragma once
// The game's one log: printf-style lines, no levels, to stderr and (once opened) a log file.
// Text that comes from outside (file names, host answers, level data) is always an argument,
// never the format.

#include <string>

namespace engine {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Also append every line to this file from now on; an empty path closes it.
void SetLogFile(const std::string& path);

// Tests capture the log instead of (not in addition to) stderr; nullptr restores stderr.
using LogSink = void (*)(const std::string& line);
void SetLogSink(LogSink sink);

}  // namespace engine
