#pragma once
// Every number on the tool's command line is read strictly: the whole argument must be the number,
// in range. Empty text, NaN, infinity, trailing text ("5x", "1e3" for a count), signs where none
// belong and out-of-range values are refused with a message naming the option (exit code 2).

#include <CLI/CLI.hpp>

namespace tool {

// A whole number from `min` to `max`, decimal; the text is passed on as plain decimal digits.
CLI::Validator WholeNumber(long long min, long long max);
// A finite decimal number from `min` to `max`.
CLI::Validator RealNumber(double min, double max);

// Threads a command may start: this many per core, no more (each one plays whole games, so more
// threads than that only queue up, and tens of thousands fail to start at all).
constexpr int kJobsPerCore = 4;
int MaxJobs();
// --jobs J: 0 (one thread per core) up to MaxJobs().
CLI::Validator Jobs();

}  // namespace tool
