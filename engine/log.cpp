#include "engine/log.h"

#include <chrono>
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
std::string g_logPath;
long g_logSize = 0;
LogSink g_sink = nullptr;

// The same line again within a second (a vibration per tap, a retry per frame) is counted, not
// written; the count comes out with the next line that is written.
std::string g_lastLine;
std::chrono::steady_clock::time_point g_lastWritten{};
long g_repeats = 0;

// Past this the file starts over, and the one before it is kept beside as "<name>.1".
constexpr long kRotateAt = 1024 * 1024;

void OpenLogFile() {
    g_logFile = std::fopen(g_logPath.c_str(), "a");
    g_logSize = 0;
    if (g_logFile) {
        std::fseek(g_logFile, 0, SEEK_END);
        g_logSize = std::ftell(g_logFile);
    }
}

void Rotate() {
    std::fclose(g_logFile);
    g_logFile = nullptr;
    std::rename(g_logPath.c_str(), (g_logPath + ".1").c_str());
    OpenLogFile();
}

void Emit(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    if (!g_logFile) return;
    if (g_logSize >= kRotateAt) Rotate();
    if (!g_logFile) return;
    std::fprintf(g_logFile, "%s\n", line.c_str());
    std::fflush(g_logFile);
    g_logSize += static_cast<long>(line.size()) + 1;
}

void EmitRepeats() {
    if (g_repeats == 0) return;
    Emit("(the line above came " + std::to_string(g_repeats) + " more time" + (g_repeats == 1 ? "" : "s") +
         " within a second of being written)");
    g_repeats = 0;
}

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
        g_sink(line);  // tests see every line
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (line == g_lastLine && now - g_lastWritten < std::chrono::seconds(1)) {
        ++g_repeats;
        return;
    }
    EmitRepeats();
    Emit(line);
    g_lastLine = std::move(line);
    g_lastWritten = now;
}

void SetLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(LogMutex());
    EmitRepeats();
    g_lastLine.clear();
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
    g_logPath = path;
    if (!path.empty()) OpenLogFile();
}

void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    g_sink = sink;
}

}  // namespace engine
