// Helpers for the option tests: parsing with the error stream captured, reports.
#ifndef TYXA_TESTS_BASE_OPTTESTUTIL_H
#define TYXA_TESTS_BASE_OPTTESTUTIL_H

#include "base/Opt.h"
#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace opttest {

struct Parsed {
    bool ok;
    std::string err; // what the error stream got
};

// a null value stands for an option given without one
inline Parsed parse(Opt &opt, const char *typed, const char *value) {
    testing::internal::CaptureStderr();
    const bool ok = opt.parse(typed, value ? String(value) : String());
    return {ok, testing::internal::GetCapturedStderr()};
}

// "<lead><typed>` option; got `<value>'" and a newline: the common shape of value errors
inline std::string valueMsg(const char *lead, const char *typed, const char *value) {
    return std::string(lead) + typed + "` option; got `" + (value ? value : "<none>") + "'\n";
}

// the report on a stream set up as the programs set theirs: fixed, 2 decimals
inline std::string reported(const Opt &opt) {
    std::ostringstream os;
    configureStream(os, 2);
    opt.report(os);
    return os.str();
}

} // namespace opttest

#endif
