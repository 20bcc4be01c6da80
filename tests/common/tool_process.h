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

// The shell words that start `program`: quoted, behind the emulator a cross build runs its own
// programs with (qemu-user), when there is one.
inline std::string ProgramCommand(const std::string& program) {
#ifdef LINKLOOP_PROGRAM_RUNNER
    return std::string(LINKLOOP_PROGRAM_RUNNER) + " '" + program + "'";
#else
    return "'" + program + "'";
#endif
}

inline ToolRun RunProgram(const std::string& program, const std::string& arguments) {
    ToolRun run;
    const std::string command = ProgramCommand(program) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    run.output = ReadAll(pipe);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
