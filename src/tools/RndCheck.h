// The distribution tester: many trials of one distribution shown as a histogram and a summary.
#ifndef TYXA_TOOLS_RNDCHECK_H
#define TYXA_TOOLS_RNDCHECK_H

#include "base/CmdLine.h"
#include "tools/RndcheckOpts.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class Histogram;
class RndDistr;

class RndCheck {
public:
    RndCheck();
    ~RndCheck();

    // the exit code: 0, or -1 after a bad argument
    int run(int argc, const char *const argv[]);

    // A trial as recorded: clamped to the int32 range, fraction dropped.
    // A NaN, which no int32 stands for, records as 0.
    static int32_t Recorded(double trial);
    // count trials of the distribution into the histogram
    static void Draw(RndDistr &distr, int32_t count, Histogram &hist);
    // the one-percent bin table, a newline, then the summary without a prefix
    static std::ostream &Print(const Histogram &hist, std::ostream &os);

private:
    // points the standard output, error and log streams at a new file
    bool redirectConsole(const String &fileName) const;

    RndcheckOpts theOpts;
    CmdLine theCmdLine;
    std::unique_ptr<RndDistr> theDistr; // the one distribution option's value
};

#endif
