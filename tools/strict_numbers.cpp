#include "tools/strict_numbers.h"

#include <locale.h>
#include <stdlib.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>

namespace tool {
namespace {

// The argument as the user gave it, short and printable, for a message.
std::string Quoted(const std::string& text) {
    // Shows at most 40 bytes, then dots. Bytes outside printable ASCII become hex, so a UTF-8 "é"
    // prints as \xC3\xA9.
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 40) out += "...";
    return out + "\"";
}

std::string Range(long long min, long long max) {
    return std::to_string(min) + " to " + std::to_string(max);
}

// "" when `text` is a whole number in range (then rewritten as plain decimal digits: "007" is
// seven, whatever the parser behind makes of it), else what is wrong with it.
std::string CheckWhole(std::string& text, long long min, long long max) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // A number too big for long long still has all its digits consumed, so it passes this test and
    // gets the range message below. "5x" stops at the x and is refused here, as are "+5" and " 5".
    if (text.empty() || error == std::errc::invalid_argument || stop != end)
        return "expects a whole number from " + Range(min, max) + ", not " + Quoted(text);
    if (error == std::errc::result_out_of_range || value < min || value > max)
        return Quoted(text) + " is out of range: it must be " + Range(min, max);
    text = std::to_string(value);
    return {};
}

// Reads `text` whole as a decimal number: an optional minus, digits with at most one point (at
// least one digit), an optional exponent; nothing else (no space, plus, hex or words). The same
// on every standard library and whatever the process's locale says a decimal point is.
bool ReadDecimal(const std::string& text, double& value) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    // The text is known good; strtod_l in the "C" locale turns it into the nearest double.
    static const locale_t plain = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    if (plain == locale_t{}) return false;
    char* stop = nullptr;
    errno = 0;
    value = strtod_l(text.c_str(), &stop, plain);
    return errno != ERANGE && stop == text.c_str() + text.size();
}

}  // namespace

CLI::Validator WholeNumber(long long min, long long max) {
    return CLI::Validator([min, max](std::string& text) { return CheckWhole(text, min, max); },
                          "INT in " + Range(min, max));
}

CLI::Validator RealNumber(double min, double max) {
    const std::string range = CLI::detail::to_string(min) + " to " + CLI::detail::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double value = 0;
            if (!ReadDecimal(text, value) || !std::isfinite(value))
                return "expects a number from " + range + ", not " + Quoted(text);
            if (value < min || value > max) return Quoted(text) + " is out of range: it must be " + range;
            return {};
        },
        "NUMBER in " + range);
}

// With 8 cores this is 32; an unknown core count is taken as one core, giving 4.
int MaxJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return kJobsPerCore * static_cast<int>(cores > 0 ? cores : 1);
}

CLI::Validator Jobs() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Kept because the check may rewrite its argument, and the untouched text is needed
            // for the second test.
            std::string above = text;
            std::string fault = CheckWhole(text, 0, MaxJobs());
            const unsigned cores = std::thread::hardware_concurrency();
            // Picks out whole numbers that are merely too high, to give them a more helpful
            // message. With a limit of 32, "33" gets it, while "-1" and "abc" keep the first one.
            if (!fault.empty() &&
                CheckWhole(above, MaxJobs() + 1LL, std::numeric_limits<long long>::max()).empty())
                fault = Quoted(above) + " is too many threads: at most " + std::to_string(MaxJobs()) + " (" +
                        std::to_string(kJobsPerCore) + " per core, " + std::to_string(cores > 0 ? cores : 1) +
                        " cores here); 0 starts one per core";
            return fault;
        },
        "INT in 0 to " + std::to_string(MaxJobs()));
}

}  // namespace tool
