/*
 * Gives a server's content selection its kinds and probabilities, wrapping each content record on
 * first use. Both lists draw on one cache, so a record found in both yields the same pointer.
 */
#include "app/ServerSymContentCfg.h"

#include "wkx/ContentSym.h"
#include "wkx/ServerSym.h"

ServerSymContentCfg::ServerSymContentCfg(const ServerSym &aSym) : theSym(aSym) {}

ServerSymContentCfg::~ServerSymContentCfg() = default;

FileLoc ServerSymContentCfg::loc() const {
    return theSym.loc();
}

String ServerSymContentCfg::name() const {
    return theSym.kind();
}

bool ServerSymContentCfg::contents(Array<const ContentKindCfg *> &kinds,
                                   Array<double> &probs) const {
    Array<ContentSym *> syms;
    if (!theSym.contents(syms, probs))
        return false;
    wrapAll(syms, kinds);
    return true;
}

bool ServerSymContentCfg::directAccess(Array<const ContentKindCfg *> &kinds,
                                       Array<double> &probs) const {
    Array<ContentSym *> syms;
    if (!theSym.directAccess(syms, probs))
        return false;
    wrapAll(syms, kinds);
    return true;
}

void ServerSymContentCfg::wrapAll(const Array<ContentSym *> &syms,
                                  Array<const ContentKindCfg *> &kinds) const {
    for (int i = 0; i < syms.count(); ++i) {
        const ContentSymCfg *found = nullptr;
        // Matching goes by record address. Only top-level kinds are kept here; those reached
        // through mayContain() have other wrappers, owned by their parent, so compare kinds by
        // sym() and not by pointer.
        for (const auto &k : theKinds) {
            if (&k->sym() == syms[i])
                found = k.get();
        }
        if (!found) {
            // Pointers appended to kinds stay valid until this object goes, as growth moves only
            // the owning pointers.
            theKinds.push_back(std::make_unique<ContentSymCfg>(*syms[i]));
            found = theKinds.back().get();
        }
        kinds.append(found);
    }
}
