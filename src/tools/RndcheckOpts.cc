/*
 * Declares the tester's options with their defaults and refuses to go on without a distribution,
 * whose null default only means that none was given.
 */
#include "tools/RndcheckOpts.h"

#include <iostream>

RndcheckOpts::RndcheckOpts()
    : help(this, "help", "list of options"),
      out(this, "out <file>", "redirect console output", "-"),
      distr(this, "distr <distr>", "distribution to test", nullptr),
      histStep(this, "hist_step <%>", "bin `size' in histogram output", 0.0005),
      count(this, "count <int>", "number of trials", 100000) {
    distr.valType("num");
}

bool RndcheckOpts::validate() const {
    if (!distr.value()) {
        std::cerr << "must specify the distribution to test" << std::endl;
        return false;
    }
    return true;
}
