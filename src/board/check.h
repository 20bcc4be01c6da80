#pragma once
// LINKLOOP_ASSERT(condition): the rules' invariants (an index in range, a kind that fits its layer,
// counts that never go below zero). Checked in debug and sanitizer builds, where a broken one stops
// the program with the condition and its place; compiled out of release builds, which play on.
// No engine types: the board and the move rules use it.

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define LINKLOOP_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINKLOOP_CHECKS 1
#endif
#endif

#if defined(LINKLOOP_CHECKS)
#include <cstdio>
#include <cstdlib>

namespace board::detail {
[[noreturn]] inline void AssertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: rules invariant broken: %s\n", file, line, condition);
    std::abort();
}
}  // namespace board::detail

#define LINKLOOP_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::board::detail::AssertFailed(#condition, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so a check cannot rot in release builds.
#define LINKLOOP_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
