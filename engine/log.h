#pragma once
// The game's one log: printf-style lines, no levels, to stderr and (once opened) a log file.
// Text that comes from outside (file names, host answers, level data) is always an argument,
// never the format.

#include <string>

namespace engine {

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Also append every line to this file from now on; an empty path closes it. At about 1 MB the
// file starts over and the one before is kept as "<path>.1" (one old file, no more).
// A line that was written less than a second ago is held back and counted; the count comes with
// its next writing (or when the file closes).
void SetLogFile(const std::string& path);

// Tests capture the log, every line of it, instead of (not in addition to) stderr and the file;
// nullptr restores them.
using LogSink = void (*)(const std::string& line);
void SetLogSink(LogSink sink);

}  // namespace engine
