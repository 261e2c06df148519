// An agent of a test: the "Agent" record and the base of robots, servers and proxies.
#ifndef TYXA_WKX_AGENTSYM_H
#define TYXA_WKX_AGENTSYM_H

#include "base/UniqId.h"
#include "wkx/HostsBasedSym.h"
#include "xstd/Array.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

class PopModelSym;
class SocketSym;

// Members after addresses: socket (Socket, default an empty record), kind
// (string), world (uniq_id), xact_think (time_distr), pconn_use_lmt
// (int_distr), idle_pconn_tout (time), pop_model (PopModel, default an empty
// record). Distributions are shared with the symbols.
class AgentSym : public HostsBasedSym {
public:
    // "Agent" for a plain agent, else the subclass's name
    explicit AgentSym(const String &aType);
    AgentSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Agent", besides what a hosts-based record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    String kind() const;
    // a cleared identifier when unset
    UniqId world() const;
    // an undefined socket ends the run with a configuration error
    SocketSym *socket() const;
    RndDistr *xactThink() const;
    RndDistr *pconnUseLmt() const;
    Time idlePconnTout() const;
    // null when unset or when none of its members is set
    PopModelSym *popModel() const;

    // A distribution of indexes into names (not empty) weighted by the
    // percentages of the string[] member fieldName; null when the member is
    // unset or gives no weight. An item that is none of names ends the run.
    std::unique_ptr<RndDistr> namesDistr(const String &fieldName, const Array<String> &names) const;
};

#endif
