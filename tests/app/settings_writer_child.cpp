// Writes a stream of values into a settings store and reports on stdout, one line each, every
// round whose Flush has returned. The durability test kills it at random moments.
//
// Usage: settings_writer_child STORE FIRST_ROUND
// Round i sets "round" = i, "slot_<i % 20>" = i, "text" = "r<i>" and "half" = i * 0.5, then flushes.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    auto store = engine::OpenSettingsFile(argv[1]);
    for (long i = std::atol(argv[2]);; ++i) {
        const int round = static_cast<int>(i);
        store->SetInt("round", round);
        std::string slot = "slot_";
        slot += std::to_string(round % 20);
        std::string text = "r";
        text += std::to_string(round);
        store->SetInt(slot, round);
        store->SetString("text", text);
        store->SetFloat("half", static_cast<float>(round) * 0.5f);
        store->Flush();
        const std::string line = std::to_string(round) + "\n";
        // Straight to the pipe, unbuffered: a reported round is a flushed round.
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
    }
}
