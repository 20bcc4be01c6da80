#include "engine/log.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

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

// A line written less than a second ago (a vibration per tap, a retry per frame, however other
// lines fall between them) is counted, not written; the count comes with its next writing, or
// when the file closes. Lines older than a second are forgotten once their count is out.
struct Recent {
    std::chrono::steady_clock::time_point written;
    long repeats = 0;
};
std::unordered_map<std::string, Recent> g_recent;
constexpr std::size_t kRecentKept = 256;

std::string WithRepeats(const std::string& line, long repeats) {
    if (repeats == 0) return line;
    return line + " (came " + std::to_string(repeats) + " more time" + (repeats == 1 ? "" : "s") +
           " since it was last written)";
}

// Past this the file starts over, and the one before it is kept beside as "<name>.1".
constexpr long kRotateAt = 1024 * 1024;

// A log file that cannot be written is said once on the terminal (the log goes on there), not
// once a line, and the file is given up until a path is set again.
bool g_logTroubleSaid = false;

void GiveUpLogFile(int error) {
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
    if (g_logTroubleSaid) return;
    g_logTroubleSaid = true;
    std::fprintf(stderr, "linkloop: cannot write the log file %s: %s; the log goes to the terminal only\n",
                 g_logPath.c_str(), std::strerror(error));
}

void OpenLogFile() {
    g_logFile = std::fopen(g_logPath.c_str(), "a");
    g_logSize = 0;
    if (!g_logFile) {
        GiveUpLogFile(errno);
        return;
    }
    std::fseek(g_logFile, 0, SEEK_END);
    g_logSize = std::ftell(g_logFile);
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
    errno = 0;
    std::fprintf(g_logFile, "%s\n", line.c_str());
    if (std::fflush(g_logFile) != 0 || std::ferror(g_logFile)) {
        GiveUpLogFile(errno ? errno : EIO);
        return;
    }
    g_logSize += static_cast<long>(line.size()) + 1;
}

// Writes the counts still held back; with `olderThan`, only those of lines older than that.
void EmitRepeats(std::chrono::steady_clock::time_point olderThan) {
    for (auto it = g_recent.begin(); it != g_recent.end();) {
        if (it->second.written >= olderThan) {
            ++it;
            continue;
        }
        if (it->second.repeats > 0) Emit(WithRepeats(it->first, it->second.repeats));
        it = g_recent.erase(it);
    }
}

void EmitAllRepeats() {
    EmitRepeats(std::chrono::steady_clock::time_point::max());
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
    auto it = g_recent.find(line);
    if (it != g_recent.end() && now - it->second.written < std::chrono::seconds(1)) {
        ++it->second.repeats;
        return;
    }
    Emit(WithRepeats(line, it == g_recent.end() ? 0 : it->second.repeats));
    if (it == g_recent.end() && g_recent.size() >= kRecentKept) EmitRepeats(now - std::chrono::seconds(1));
    g_recent[line] = {now, 0};
}

void SetLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(LogMutex());
    EmitAllRepeats();
    if (g_logFile) std::fclose(g_logFile);
    g_logFile = nullptr;
    g_logPath = path;
    g_logTroubleSaid = false;
    if (!path.empty()) OpenLogFile();
}

void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(LogMutex());
    g_sink = sink;
}

}  // namespace engine
