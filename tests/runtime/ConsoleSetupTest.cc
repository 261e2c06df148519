// The console set-up every program makes: number format and the redirect option.
#include "runtime/ConsoleSetup.h"

#include "runtime/globals.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

TEST(ConsoleSetupTest, StreamsPrintTwoFixedDecimals) {
    ConfigureConsoleStreams();
    for (std::ostream *os : {&std::cout, &std::cerr, &std::clog}) {
        std::ostringstream text;
        text.copyfmt(*os);
        text << 1.0 / 3 << ' ' << 2.0 << ' ' << 255;
        EXPECT_EQ(text.str(), "0.33 2.00 255");
    }
}

TEST(ConsoleSetupTest, NoFileOrDashKeepsTheConsole) {
    for (const String &name : {String(), String("-")}) {
        testing::internal::CaptureStdout();
        RedirectConsoleTo(name);
        std::cout << "still here" << std::flush;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "still here") << name;
    }
}

TEST(ConsoleSetupTest, AFileThatCannotBeMadeEndsTheRunAsACfgError) {
    ThePrgName = "tyxaclt";
    EXPECT_EXIT(RedirectConsoleTo("/nonexistent-dir/console.txt"), testing::ExitedWithCode(255),
                "^tyxaclt: cannot redirect console output to '/nonexistent-dir/console.txt': "
                "\\(s2\\) No such file or directory\n$");
}

} // namespace
