/*
 * Draws the requested number of trials from one distribution and prints them as a table with a
 * summary. run() checks the options and redirects the console if asked, before any result is
 * printed. Draw() then passes each trial through Recorded() into the histogram that Print() shows.
 */
#include "tools/RndCheck.h"

#include "base/Log2Hist.h"
#include "xstd/Error.h"
#include "xstd/RndDistr.h"
#include "xstd/gadgets.h"

#include <cmath>
#include <iostream>

RndCheck::RndCheck() {
    Array<OptGrp *> groups;
    groups.append(&theOpts);
    theCmdLine.configure(groups);
}

RndCheck::~RndCheck() = default;

int RndCheck::run(const int argc, const char *const argv[]) {
    // set before parsing so that the table loader's messages print alike
    configureStream(std::cout, 2);
    configureStream(std::cerr, 2);
    configureStream(std::clog, 2);

    // The result is tested only after theDistr has taken the distribution, so it is freed on the
    // error path too.
    const bool parsed = theCmdLine.parse(argc, argv);
    // the option shares its distribution with no one here, so the program owns it
    theDistr.reset(theOpts.distr.value());
    if (!parsed || !theOpts.validate())
        return -1;
    theCmdLine.substUniques();

    const String &out = theOpts.out.value();
    if (out != "-" && !redirectConsole(out))
        return -1;

    Log2Hist hist(0, 2147483647);
    Draw(*theDistr, theOpts.count.value(), hist);
    Print(hist, std::cout);
    // Output is buffered, so a failure such as a full disk may show only at the flush.
    if (!std::cout.flush()) {
        const Error err = Error::Last();
        std::cerr << theCmdLine.progName() << ": cannot write standard output: " << err
                  << std::endl;
        return -1;
    }
    return 0;
}

// 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647. NaN needs its own test because it passes
// both range checks, and converting it is undefined.
int32_t RndCheck::Recorded(const double trial) {
    if (std::isnan(trial))
        return 0;
    if (trial > INT32_MAX)
        return INT32_MAX;
    // converting a double below the int32 range is undefined
    if (trial < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(trial);
}

void RndCheck::Draw(RndDistr &distr, const int32_t count, Histogram &hist) {
    for (int32_t i = 0; i < count; ++i)
        hist.record(Recorded(distr.trial()));
}

std::ostream &RndCheck::Print(const Histogram &hist, std::ostream &os) {
    hist.printTable(0.01, os);
    os << '\n';
    hist.stats().report(os, "");
    return os;
}

bool RndCheck::redirectConsole(const String &fileName) const {
    const ConsoleRedirect result = ::redirectConsole(fileName.cstr());
    if (result == ConsoleRedirect::done)
        return true;
    // Read at once, before printing can change the system's error code.
    const Error err = Error::Last();
    if (result == ConsoleRedirect::cannotCreate)
        std::cerr << theCmdLine.progName() << ": cannot create '" << fileName << "': " << err
                  << std::endl;
    else
        std::cerr << theCmdLine.progName() << ": cannot redirect console output to '" << fileName
                  << "': " << err << std::endl;
    return false;
}
