// Helpers shared by the database loader tests: files to load and what loading printed.
#ifndef TYXA_TESTS_RUNTIME_LOADTESTUTIL_H
#define TYXA_TESTS_RUNTIME_LOADTESTUTIL_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

// the console lines of what ran, without their time prefixes
template <class Action> std::string ConsoleOf(Action action) {
    testing::internal::CaptureStdout();
    action();
    const std::string out = testing::internal::GetCapturedStdout();
    std::string texts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t bar = line.find("| ");
        texts += (bar == std::string::npos ? line : line.substr(bar + 2)) + "\n";
    }
    return texts;
}

// a file of the bytes in the test's temporary directory, named apart from the files of
// tests running beside it, and removed with this object
class TestFile {
public:
    TestFile(const std::string &name, const std::string &bytes)
        : thePath(testing::TempDir() + std::to_string(::getpid()) + "-" + name) {
        std::ofstream(thePath, std::ios::binary) << bytes;
    }
    // a death test's child leaves the file to the test that made it
    ~TestFile() {
        if (::getpid() == theOwner)
            ::unlink(thePath.c_str());
    }
    TestFile(const TestFile &) = delete;
    TestFile &operator=(const TestFile &) = delete;

    const std::string &path() const { return thePath; }

private:
    const std::string thePath;
    const pid_t theOwner = ::getpid();
};

#endif
