// A client address and a server address with what was counted between them.
#ifndef TYXA_PROBE_PROBELINK_H
#define TYXA_PROBE_PROBELINK_H

#include "probe/ProbeLinkStat.h"
#include "xstd/NetAddr.h"

#include <string>

class ProbeLink {
public:
    // the address as NetAddr prints it, in one piece so that a field width applies to all of it
    static std::string AddrText(const NetAddr &addr);

public:
    ProbeLink() = default;
    ProbeLink(const NetAddr &aClt, const NetAddr &aSrv) : clt(aClt), srv(aSrv) {}

    // the image's link record: a zero word, both addresses, the statistics
    void store(OLog &log) const;
    // addresses come back as numbers without host text
    void load(ILog &log);

    NetAddr clt;
    NetAddr srv;
    ProbeLinkStat stats;
};

#endif
