// The assertion line of a failed Assert, as a death-test pattern.
#ifndef TYXA_TESTS_XSTD_ASSERTLINE_H
#define TYXA_TESTS_XSTD_ASSERTLINE_H

#include <string>

inline std::string escapedForRegex(const std::string &text) {
    std::string pattern;
    for (const char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// header: the source that asserts, as the line names it ("src/xstd/Ring.h")
inline std::string assertLine(const std::string &header, const std::string &expr) {
    return escapedForRegex(header) + ":[0-9]+: assertion failed: '" + escapedForRegex(expr) + "'";
}

#endif
