#include "runtime/globals.h"

#include "runtime/FileScannerInit.h"
#include "xstd/FileScanner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

TEST(GlobalsTest, StartUnset) {
    EXPECT_EQ(ThePrgName, "?");
    EXPECT_FALSE(TheGroupId);
}

// Leaves the process with a code of its own when it is deleted.
class ExitingScanner : public FileScanner {
public:
    ~ExitingScanner() override { _exit(7); }
    const char *name() const override { return "exiting"; }

protected:
    int sweep(const Time *) override { return 0; }
    FileScanUser *readyUser(int, int, int &) override { return nullptr; }
};

TEST(FileScannerInitDeathTest, LastUserDeletesTheScanner) {
    EXPECT_EXIT(
        {
            TheFileScanner = new ExitingScanner;
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
