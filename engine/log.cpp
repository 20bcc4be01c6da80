#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}
FILE* g_logFile = nullptr;
LogSink g_sink = nullptr;

}  // namespace

void Log(const char* format, ...) {
    char stackBuffer[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = "(unformattable log line)";
    } else if (static_cast<size_t>(needed) < sizeof stackBuffer) {
        line.assign(stackBuffer, static_cast<size_t>(needed));
    } else {
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(needed));
    }
    va_end(copy);

    std::lock_guard<std::mutex> lock(LogMutex());
    if (g_sink) {
        g_sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    if (g_logFile) {
        std::fprintf(g_logFile, "%s\n", line.c_str());
        std::fflush(g_logFile);
    }
}

void SetLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(LogMutex());
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    g_sink = sink;
}

}  // namespace engine
