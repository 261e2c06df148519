// The process-identifier file: its text and mode, no link followed, removed at the end.
#include "monitor/PidFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class PidFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string dir = testing::TempDir() + "pidfile-test-XXXXXX";
        // mkdtemp replaces the six X's in place, so it needs the string's own buffer.
        ASSERT_TRUE(::mkdtemp(&dir[0]));
        theDir = dir;
        theName = theDir + "/tyxarrd.pid";
    }
    // rmdir takes only an empty directory, so the files go first; unlinking one that a test did
    // not create fails harmlessly.
    void TearDown() override {
        ::unlink(theName.c_str());
        ::unlink((theDir + "/target").c_str());
        ::rmdir(theDir.c_str());
    }

    static std::string contents(const std::string &name) {
        std::ifstream in(name);
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }

    std::string theDir;
    std::string theName;
};

TEST_F(PidFileTest, WrittenThenRemoved) {
    // The mask belongs to the whole process: it is fixed so that the mode below is predictable,
    // and put back for later tests.
    const mode_t oldMask = ::umask(022);
    {
        // The block ends the object's life before the file is looked for again.
        const PidFile pidFile(theName);
        EXPECT_TRUE(pidFile.written());
        EXPECT_EQ(contents(theName), std::to_string(::getpid()) + "\n");
        struct stat st;
        ASSERT_EQ(::stat(theName.c_str(), &st), 0);
        // The mask 07777 drops the file-type bits.
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
    ::umask(oldMask);
    EXPECT_NE(::access(theName.c_str(), F_OK), 0);
}

TEST_F(PidFileTest, SymbolicLinkIsNotFollowed) {
    const std::string target = theDir + "/target";
    { std::ofstream(target) << "keep\n"; }
    ASSERT_EQ(::symlink(target.c_str(), theName.c_str()), 0);
    testing::internal::CaptureStderr();
    {
        const PidFile pidFile(theName);
        EXPECT_FALSE(pidFile.written());
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("src/monitor/PidFile.cc:"),
              std::string::npos);
    EXPECT_EQ(contents(target), "keep\n");
    // lstat examines the link itself, so this also shows that an object that wrote nothing removes
    // nothing.
    struct stat st;
    EXPECT_EQ(::lstat(theName.c_str(), &st), 0); // the link itself is left alone
}

} // namespace
