#include "client/CltOpts.h"

#include "xstd/NetAddr.h"

Global<CltOpts> TheCltOpts;

CltOpts::CltOpts()
    : proxy(this, "proxy <host:port>", "proxy location", NetAddr()),
      ports(this, "ports <port_range>", "port range for explicit binding"),
      icpTout(this, "icp_tout <time>", "how long to wait for an ICP_HIT reply", Time(2, 0)),
      ignFalseHits(this, "ign_false_hits <bool>", "ignore false hits", true),
      ignBadContTags(this, "ign_bad_cont_tags <bool>", "ignore bad content tags", false),
      prnFalseMisses(this, "prn_false_misses <bool>", "dump rep headers of false misses", false) {}
