// A simulated origin server: the "Server" record.
#ifndef TYXA_WKX_SERVERSYM_H
#define TYXA_WKX_SERVERSYM_H

#include "wkx/AgentSym.h"
#include "xstd/Array.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <memory>

class ContentSym;

// Members after the agent's: accept_lmt (int), contents (Content[]),
// direct_access (Content[]), rep_types (string[]).
class ServerSym : public AgentSym {
public:
    ServerSym();
    ServerSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Server", besides what an agent accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    bool acceptLmt(int &lmt) const;
    // appends every content kind and writes their normalised probabilities;
    // false when unset or empty
    bool contents(Array<ContentSym *> &kinds, Array<double> &probs) const;
    // The kinds of direct_access, else those of contents; false when neither
    // has any. probs is emptied and filled only when direct_access itself
    // holds unequal probabilities.
    bool directAccess(Array<ContentSym *> &kinds, Array<double> &probs) const;
    std::unique_ptr<RndDistr> repTypes(const Array<String> &names) const;
};

#endif
