#include "runtime/ContentCfg.h"

#include "runtime/Comment.h"
#include "runtime/ContentKindCfg.h"
#include "runtime/EmbedContMdl.h"
#include "xstd/Assert.h"
#include "xstd/RndDistr.h"

#include <ostream>

namespace {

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

    if (theContainerModel && cfg.contentDb())
        KindError(theKind, "cannot support containers together with content_db yet; "
                           "do not use may_contain with content_db");

    theInjectGap = cfg.injectGap();
    const bool infects = cfg.infectProb(theInfectProb);
    const bool hasTexts = static_cast<bool>(cfg.injectDb());
    const bool hasGap = theInjectGap != nullptr;
    if (infects != hasTexts || hasTexts != hasGap)
        KindError(theKind, "`inject_prob' requires `inject_src' requires `inject_gap'"
                           " and vice versa");
}

String ContentCfg::prefix(const int32_t seed) {
    return selectString(thePrefixes, thePfxSel.get(), seed);
}

String ContentCfg::extension(const int32_t seed) {
    return selectString(theExtensions, theExtSel.get(), seed);
}

double ContentCfg::accessShare(const ContentCfg &other) const {
    if (&other == this)
        return 1;
    return theContainerModel ? theContainerModel->embedShare(other) : 0;
}

String ContentCfg::selectString(const Array<String> &strs, RndDistr *selector, const int32_t seed) {
    if (strs.empty())
        return String("");
    Assert(selector);
    theSelRng.seed(seed);
    const int idx = static_cast<int>(selector->trialWith(theSelRng));
    Assert(0 <= idx && idx < strs.count());
    return strs[idx];
}
