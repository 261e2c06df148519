// Helpers for the value-symbol tests: symbols from short spellings, printing, messages.
#ifndef TYXA_TESTS_WKX_SCALARTESTUTIL_H
#define TYXA_TESTS_WKX_SCALARTESTUTIL_H

#include "wkx/BoolSym.h"
#include "wkx/BwidthSym.h"
#include "wkx/NumSym.h"
#include "wkx/RateSym.h"
#include "wkx/SizeSym.h"
#include "wkx/StringSym.h"
#include "wkx/TimeSym.h"
#include "wkx/WkxIntSym.h"
#include "wkx/wkxLiterals.h"
#include "xstd/BigSize.h"
#include "xstd/Time.h"
#include "xstd/gadgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace wkxtest {

// where test operands are written
inline FileLoc TestLoc() {
    return FileLoc("cfg.wkx", 7);
}

// A symbol from a short spelling: true/false, "text", an integer, a float
// (with "."), a time or size literal, "rate:<count>/<time literal>" or
// "bw:<bytes per second>". The symbol is located at TestLoc().
inline std::unique_ptr<ExpressionSym> Sym(const std::string &text) {
    std::unique_ptr<ExpressionSym> sym;
    int i = 0;
    double d = 0;
    const char *end = nullptr;
    Time t;
    BigSize s;
    if (text == "true" || text == "false") {
        sym = std::make_unique<BoolSym>(text == "true");
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        sym = std::make_unique<StringSym>(String(text.substr(1, text.size() - 2).c_str()));
    } else if (text.rfind("rate:", 0) == 0) {
        const std::string rate = text.substr(5);
        const size_t slash = rate.find('/');
        EXPECT_NE(slash, std::string::npos) << text;
        EXPECT_TRUE(wkxIsRelTime(String(rate.substr(slash + 1).c_str()), t)) << text;
        sym = std::make_unique<RateSym>(std::stod(rate.substr(0, slash)), t);
    } else if (text.rfind("bw:", 0) == 0) {
        sym = std::make_unique<BwidthSym>(std::stod(text.substr(3)));
    } else if (isInt(text.c_str(), i, &end, 10) && !*end) {
        sym = std::make_unique<WkxIntSym>(i);
    } else if (isDbl(text.c_str(), d, &end) && !*end) {
        sym = std::make_unique<NumSym>(d);
    } else if (wkxIsRelTime(String(text.c_str()), t)) {
        sym = std::make_unique<TimeSym>(t);
    } else if (wkxIsSize(String(text.c_str()), s)) {
        sym = std::make_unique<SizeSym>(s);
    }
    EXPECT_TRUE(sym) << "no test symbol for " << text;
    if (sym)
        sym->setLoc(TestLoc());
    return sym;
}

// the configuration print-out's form: fixed notation, 2 decimals
inline std::string Printed(const SynSym &sym) {
    std::ostringstream os;
    configureStream(os, 2);
    sym.print(os, "");
    return os.str();
}

// a regular expression matching the text literally
inline std::string Literally(const std::string &text) {
    std::string re;
    for (const char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            re += '\\';
        re += c;
    }
    return re;
}

// the regular expression of a configuration message at TestLoc()
inline std::string AtTestLoc(const std::string &message) {
    return "cfg\\.wkx:7: " + Literally(message);
}

} // namespace wkxtest

#endif
