// What a server's content selection reads, over the server's record.
#ifndef TYXA_APP_SERVERSYMCONTENTCFG_H
#define TYXA_APP_SERVERSYMCONTENTCFG_H

#include "app/ContentSymCfg.h"
#include "runtime/ServerContentCfg.h"

class ContentSym;
class ServerSym;

// The record belongs to the caller and outlives this.
class ServerSymContentCfg : public ServerContentCfg {
public:
    explicit ServerSymContentCfg(const ServerSym &aSym);
    ~ServerSymContentCfg() override;

    FileLoc loc() const override;
    // the server's kind
    String name() const override;
    bool contents(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const override;
    bool directAccess(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const override;

protected:
    void wrapAll(const Array<ContentSym *> &syms, Array<const ContentKindCfg *> &kinds) const;

    const ServerSym &theSym;
    mutable std::vector<std::unique_ptr<ContentSymCfg>> theKinds;
};

#endif
