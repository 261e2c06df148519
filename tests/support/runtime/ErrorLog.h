// The errors reported on the error channel while it lives, for tests of what a peer's
// input makes the program report.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_ERRORLOG_H
#define TYXA_TESTS_SUPPORT_RUNTIME_ERRORLOG_H

#include "runtime/BcastChannel.h"
#include "runtime/BcastRcver.h"
#include "xstd/Error.h"

#include <vector>

class ErrorLog : public BcastRcver {
public:
    ErrorLog() {
        theChannels.append(TheErrChannel);
        startListen();
    }
    ~ErrorLog() override { stopListen(); }
    void noteErrEvent(BcastChannel *, const Error &e) override { errors.push_back(e); }

    std::vector<Error> errors;
};

#endif
