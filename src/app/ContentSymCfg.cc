/*
 * Presents a content record as runtime settings. Plain settings are forwarded to the record or its
 * MIME record, while the life cycle and the contained kinds come back as wrappers that this object
 * owns. Those are built on demand inside const methods through mutable members, so first calls
 * from several threads would need a lock.
 */
#include "app/ContentSymCfg.h"

#include "wkx/ContentSym.h"
#include "wkx/MimeSym.h"
#include "wkx/ObjLifeCycleSym.h"

#include <iomanip>
#include <sstream>

ContentSymCfg::ContentSymCfg(const ContentSym &aSym) : theSym(aSym) {}

ContentSymCfg::~ContentSymCfg() = default;

FileLoc ContentSymCfg::loc() const {
    return theSym.loc();
}

String ContentSymCfg::text() const {
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    theSym.print(os, "");
    return os.str().c_str();
}

String ContentSymCfg::kind() const {
    return theSym.kind();
}

String ContentSymCfg::mimeType() const {
    return theSym.mime()->mimeType();
}

bool ContentSymCfg::extensions(Array<String> &exts, std::unique_ptr<RndDistr> &selector) const {
    return theSym.mime()->extensions(exts, selector);
}

bool ContentSymCfg::prefixes(Array<String> &pfxs, std::unique_ptr<RndDistr> &selector) const {
    return theSym.mime()->prefixes(pfxs, selector);
}

RndDistr *ContentSymCfg::size() const {
    return theSym.size();
}

const LifeCycleCfg &ContentSymCfg::objLifeCycle() const {
    // Built once and kept, so the returned reference stays valid as long as this object.
    if (!theLifeCycle)
        theLifeCycle = std::make_unique<LifeCycleSymCfg>(*theSym.objLifeCycle());
    return *theLifeCycle;
}

bool ContentSymCfg::cachable(double &prob) const {
    return theSym.cachable(prob);
}

bool ContentSymCfg::hasMayContain() const {
    return theSym.hasMayContain();
}

bool ContentSymCfg::mayContain(Array<const ContentKindCfg *> &kinds,
                               std::unique_ptr<RndDistr> &selector, Array<double> &probs) const {
    Array<ContentSym *> syms;
    if (!theSym.mayContain(syms, selector, probs))
        return false;
    // Wrapping does not descend into a kind's own list, so a kind that contains itself cannot
    // cause endless recursion.
    for (int i = 0; i < syms.count(); ++i)
        kinds.append(&wrap(*syms[i]));
    return true;
}

const ContentSymCfg &ContentSymCfg::wrap(const ContentSym &sym) const {
    // Records are matched by address: two equal records at different places get two wrappers.
    for (const auto &w : theWrapped) {
        if (&w->theSym == &sym)
            return *w;
    }
    // The vector holds pointers, so references handed out earlier survive its growth.
    theWrapped.push_back(std::make_unique<ContentSymCfg>(sym));
    return *theWrapped.back();
}

RndDistr *ContentSymCfg::embedObjCnt() const {
    return theSym.embedObjCnt();
}

String ContentSymCfg::contentDb() const {
    return theSym.contentDb();
}

String ContentSymCfg::injectDb() const {
    return theSym.injectDb();
}

bool ContentSymCfg::infectProb(double &prob) const {
    return theSym.infectProb(prob);
}

RndDistr *ContentSymCfg::injectGap() const {
    return theSym.injectGap();
}
