// The test bench: the "Bench" record with its client, server and proxy sides.
#ifndef TYXA_WKX_BENCHSYM_H
#define TYXA_WKX_BENCHSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/String.h"

#include <memory>

class BenchSideSym;

// Members: peak_req_rate (rate), client_side, server_side, proxy_side
// (BenchSide, each default an empty record). A side handed out refers back
// to this bench.
class BenchSym : public WkxRecSym {
public:
    BenchSym();
    BenchSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Bench", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // requests per second
    bool peakReqRate(double &rate) const;
    // the side member of that name (it must be declared); null when unset
    BenchSideSym *getSide(const String &name) const;
    BenchSideSym *clientSide() const;
    BenchSideSym *serverSide() const;
    BenchSideSym *proxySide() const;
    // "client", "server" or "proxy"
    BenchSideSym *side(const String &sideName) const;
    // the number of client hosts the peak rate needs, and an unset String; or
    // the text saying what the bench lacks
    String clientHostCount(int &count) const;
};

#endif
