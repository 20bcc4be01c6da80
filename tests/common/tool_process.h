#pragma once
// Runs one of our programs through the shell, its standard output and error together, for the
// tests that check what a command prints and how it exits.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

struct ToolRun {
    int exitCode = -1;   // -1 when the program could not be started or did not exit normally
    std::string output;  // standard output, then standard error as it came
};

// Everything left to read from `file`.
inline std::string ReadAll(FILE* file) {
    std::string all;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) all.append(buffer, n);
    return all;
}

inline ToolRun RunProgram(const std::string& program, const std::string& arguments) {
    ToolRun run;
    const std::string command = "'" + program + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    run.output = ReadAll(pipe);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
