/*
 * Turns error numbers into text: system numbers go through strerror_r, custom ones index a table
 * that grows with Add. Printing and reportError use the same lookup.
 */
#include "xstd/Error.h"

#include "xstd/Assert.h"
#include "xstd/String.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

static constexpr int32_t FirstCustom = 0x10000001;

// Texts of the custom errors, entry i for number FirstCustom + i; never shrinks.
static std::vector<String> &CustomErrors() {
    static std::vector<String> errors = [] {
        std::vector<String> table;
        // the catalogue registers its texts at start-up without regrowing this
        table.reserve(1024);
        return table;
    }();
    return errors;
}

Error Error::Last() {
    return Error(errno);
}

void Error::Last(const Error &e) {
    errno = e.no();
}

Error Error::LastExcept(const Error &e) {
    // errno is read once, so the comparison and the result see the same value.
    const Error last = Last();
    return last == e ? Error() : last;
}

Error Error::Add(const char *str) {
    Assert(str);
    std::vector<String> &errors = CustomErrors();
    errors.emplace_back(str);
    // The size already counts the new text, hence the minus one: the first text gets 0x10000001.
    return Error(FirstCustom + static_cast<int32_t>(errors.size()) - 1);
}

const char *Error::str() const {
    if (custom()) {
        const std::vector<String> &errors = CustomErrors();
        // 0x10000000 counts as custom but comes before the first entry: its index is -1, so it
        // gets the fallback text.
        const int64_t idx = static_cast<int64_t>(theNo) - FirstCustom;
        if (idx < 0 || idx >= static_cast<int64_t>(errors.size()))
            return "invalid custom errno";
        return errors[idx].cstr();
    }
    static char buf[1024];
    // the GNU form may return a static text instead of filling buf
    const char *const text = strerror_r(theNo, buf, sizeof(buf));
    if (text != buf) {
        // strncpy leaves no terminator when the text fills the space, so the last byte is set by
        // hand.
        std::strncpy(buf, text, sizeof(buf) - 1);
        buf[sizeof(buf) - 1] = '\0';
    }
    return buf;
}

std::ostream &Error::print(std::ostream &os, const char *str) const {
    os << '(';
    if (custom())
        os << 'c' << theNo - 0x10000000;
    else
        os << 's' << theNo;
    os << ") ";
    if (str)
        os << str;
    return os;
}

void reportError(const char *fname, const int lineno) {
    // Taken before any output, since stream writes may change errno.
    const Error err = Error::Last();
    std::cerr << fname << ':' << lineno << ": ";
    err.print(std::cerr, err.str()) << std::endl;
}
