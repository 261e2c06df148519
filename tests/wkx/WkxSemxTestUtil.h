// Helpers for the interpreter tests: parse a text as a configuration file and look at the result.
#ifndef TYXA_TESTS_WKX_WKXSEMXTESTUTIL_H
#define TYXA_TESTS_WKX_WKXSEMXTESTUTIL_H

#include "wkx/SymTblItem.h"
#include "wkx/WkxCtx.h"
#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "wkx/WkxSemx.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace wkxtest {

// the name of the file every test text is written to; messages start with it
constexpr const char *CfgName = "cfg.wkx";

// as the programs print configuration values: fixed, two decimals
inline std::string Printed(const SynSym &sym) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    sym.print(os, "");
    return os.str();
}

// Parses a text as the file cfg.wkx of the current directory. While the
// object lives the root context can be inspected; the statics stay after it.
class Parsed {
public:
    explicit Parsed(const std::string &text) {
        std::ofstream(CfgName, std::ios::binary) << text;
        thePp = std::make_unique<WkxPp>(CfgName);
        theParser = std::make_unique<WkxParser>(*thePp, WkxSemx::TheSemantics);
        theParser->parse();
    }
    ~Parsed() {
        theParser.reset();
        thePp.reset();
    }
    Parsed(const Parsed &) = delete;
    Parsed &operator=(const Parsed &) = delete;

    // the root context as the programs print it
    std::string root() const {
        std::ostringstream os;
        os << std::fixed << std::setprecision(2);
        TheRootCtx->print(os, "");
        return os.str();
    }

    // the item a (dotted) name finds from the root; null when none
    SymTblItem *item(const std::string &name) const {
        std::unique_ptr<SymTblItem> *const slot = TheRootCtx->find(name.c_str());
        return slot ? slot->get() : nullptr;
    }

    // the printed value of a name; "undef()" when unset, "<undeclared>" when none
    std::string value(const std::string &name) const {
        const SymTblItem *const it = item(name);
        if (!it)
            return "<undeclared>";
        return it->sym() ? Printed(*it->sym()) : "undef()";
    }

private:
    std::unique_ptr<WkxPp> thePp;
    std::unique_ptr<WkxParser> theParser;
};

// the printed value of "<type> x = <expr>;"
inline std::string ValueOf(const std::string &type, const std::string &expr) {
    Parsed parsed(type + " x = " + expr + ";");
    return parsed.value("x");
}

// Runs each test in a fresh directory with a fresh interpreter.
class SemxTest : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = testing::TempDir() + "wkxsemx.XXXXXX";
        ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
        theDir = tmpl;
        theOldCwd = std::filesystem::current_path();
        std::filesystem::current_path(theDir);
        WkxPp::TheDirs = Array<String>();
        WkxSemx::Reset();
    }

    void TearDown() override {
        WkxSemx::Reset();
        std::filesystem::current_path(theOldCwd);
        std::filesystem::remove_all(theDir);
    }

    std::filesystem::path theDir;
    std::filesystem::path theOldCwd;
};

// the whole error stream of a parse that must end with exit code -1
#define EXPECT_CFG_ERROR(text, stderrText)                                                         \
    EXPECT_EXIT(wkxtest::Parsed{text}, testing::ExitedWithCode(255),                               \
                testing::Matcher<const std::string &>(std::string(stderrText)))

} // namespace wkxtest

#endif
