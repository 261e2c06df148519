// The command-line options of the servers.
#ifndef TYXA_SERVER_SRVOPTS_H
#define TYXA_SERVER_SRVOPTS_H

#include "base/BoolOpt.h"
#include "base/OptGrp.h"
#include "xstd/Global.h"

class SrvOpts : public OptGrp {
public:
    SrvOpts();

    BoolOpt ignUrls;
};

extern Global<SrvOpts> TheSrvOpts;
static GlobalUse TheSrvOptsUse(TheSrvOpts);

#endif
