#include "runtime/ContentCfg.h"

#include "base/ObjFarm.h"
#include "base/ObjId.h"
#include "base/ResetFarm.h"
#include "runtime/CdbBodyIter.h"
#include "runtime/Comment.h"
#include "runtime/ContainerBodyIter.h"
#include "runtime/ContentDbase.h"
#include "runtime/ContentKindCfg.h"
#include "runtime/EmbedContMdl.h"
#include "runtime/InjectIter.h"
#include "runtime/RndBodyIter.h"
#include "runtime/TextDbase.h"
#include "xstd/Assert.h"
#include "xstd/RndDistr.h"
#include "xstd/RndPermut.h"

#include <ostream>

namespace {

// the key of the object's infection
constexpr int32_t TheInfectionKey = 8;

// idle producers a kind keeps, as many as a server keeps transactions
constexpr int TheIdleBodyIters = 1024;

template <class Kind> std::unique_ptr<ObjFarm<BodyIter>> MakeBodyIterFarm() {
    auto farm = std::make_unique<ObjFarm<BodyIter>>(std::make_unique<ResetFarm<BodyIter, Kind>>());
    farm->reserve(TheIdleBodyIters);
    return farm;
}

// ends the program after a message about one content kind
[[noreturn]] void KindError(const String &kind, const char *message) {
    Comment(0) << "error: content cfg `" << kind << "': " << message << endc;
    exitOnCfgError();
}

} // namespace

ContentCfg::ContentCfg(const int anId) : theId(anId) {}

ContentCfg::~ContentCfg() = default;

void ContentCfg::configure(const ContentKindCfg &cfg) {
    theKind = cfg.kind();
    if (!theKind || theKind.len() == 0)
        theKind = TheDfltContentKind;

    theMimeType = cfg.mimeType();
    if (!theMimeType)
        theMimeType = "";
    cfg.extensions(theExtensions, theExtSel);
    cfg.prefixes(thePrefixes, thePfxSel);

    theSize = cfg.size();
    // replies need a size; without one the first reply of the kind would fail
    if (!theSize)
        KindError(theKind, "a `size' distribution is required");
    theLifeCycle.configure(cfg.objLifeCycle());
    cfg.cachable(theCachable);

    if (cfg.hasMayContain()) {
        theContainerModel = std::make_unique<EmbedContMdl>();
        theContainerModel->configure(cfg);
    }

    if (const String name = cfg.contentDb()) {
        theCdb = std::make_unique<ContentDbase>();
        if (!theCdb->loadFile(name))
            exitOnCfgError();
    }

    if (theContainerModel && theCdb)
        KindError(theKind, "cannot support containers together with content_db yet; "
                           "do not use may_contain with content_db");

    if (const String name = cfg.injectDb()) {
        theTdb = std::make_unique<TextDbase>();
        if (!theTdb->loadFile(name))
            exitOnCfgError();
    }

    theInjectGap = cfg.injectGap();
    const bool infects = cfg.infectProb(theInfectProb);
    const bool hasTexts = theTdb != nullptr;
    const bool hasGap = theInjectGap != nullptr;
    if (infects != hasTexts || hasTexts != hasGap)
        KindError(theKind, "`inject_prob' requires `inject_src' requires `inject_gap'"
                           " and vice versa");

    if (theCdb)
        theBodyIters = MakeBodyIterFarm<CdbBodyIter>();
    else if (theContainerModel)
        theBodyIters = MakeBodyIterFarm<ContainerBodyIter>();
    else
        theBodyIters = MakeBodyIterFarm<RndBodyIter>();
}

BodyIter *ContentCfg::makeBodyIter(const ObjId &oid) const {
    Assert(theBodyIters);
    if (theCdb) {
        auto *const iter = static_cast<CdbBodyIter *>(theBodyIters->get());
        iter->oid(oid);
        iter->cdb(theCdb.get());
        if (theTdb) {
            RndGen rng(GlbPermut().permute(oid.hash(), TheInfectionKey));
            if (rng.unitTrial() < theInfectProb)
                iter->injector(std::make_unique<InjectIter>(*theTdb, *theInjectGap));
        }
        return iter;
    }
    if (theContainerModel) {
        auto *const iter = static_cast<ContainerBodyIter *>(theBodyIters->get());
        iter->oid(oid);
        iter->model(theContainerModel.get());
        return iter;
    }
    BodyIter *const iter = theBodyIters->get();
    iter->oid(oid);
    return iter;
}

void ContentCfg::putBodyIter(BodyIter *iter) const {
    Assert(iter);
    iter->stop();
    theBodyIters->put(iter);
}

const String &ContentCfg::prefix(const int32_t seed) {
    return selectString(thePrefixes, thePfxSel.get(), seed);
}

const String &ContentCfg::extension(const int32_t seed) {
    return selectString(theExtensions, theExtSel.get(), seed);
}

double ContentCfg::accessShare(const ContentCfg &other) const {
    if (&other == this)
        return 1;
    return theContainerModel ? theContainerModel->embedShare(other) : 0;
}

// a reference, so that URLs are printed without copying a string for every reply
const String &ContentCfg::selectString(const Array<String> &strs, RndDistr *selector,
                                       const int32_t seed) {
    static const String TheNone("");
    if (strs.empty())
        return TheNone;
    Assert(selector);
    theSelRng.seed(seed);
    const int idx = static_cast<int>(selector->trialWith(theSelRng));
    Assert(0 <= idx && idx < strs.count());
    return strs[idx];
}
