// The command-line options of the servers.
#ifndef TYXA_SERVER_SRVOPTS_H
#define TYXA_SERVER_SRVOPTS_H

#include "base/BoolOpt.h"
#include "base/OptGrp.h"

class SrvOpts : public OptGrp {
public:
    SrvOpts();

    BoolOpt ignUrls;
};

extern SrvOpts TheSrvOpts;

#endif
