/*
 * Finds or makes the kind of a configuration record by comparing printed texts one by one. Ids are
 * positions plus one, which lets lookup by id index the array directly.
 */
#include "runtime/ContentMgr.h"

#include "base/ContTypeStat.h"
#include "runtime/ContentKindCfg.h"
#include "xstd/Assert.h"

Global<ContentMgr> TheContentMgr;

ContentCfg *ContentMgr::get(const ContentKindCfg &cfg) {
    const String text = cfg.text();
    for (int i = 0; i < theTexts.count(); ++i) {
        if (theTexts[i] == text)
            return theCfgs[i].get();
    }
    // stored before it is configured: kinds it may contain get the next ids
    theCfgs.append(std::make_unique<ContentCfg>(theCfgs.count() + 1));
    theTexts.append(text);
    // Taken before configure, which may add kinds and so change what last() gives.
    ContentCfg *const kind = theCfgs.last().get();
    kind->configure(cfg);
    ContTypeStat::RecordKind(kind->id(), kind->kind());
    return kind;
}

ContentCfg *ContentMgr::get(const int id) const {
    Assert(validId(id));
    return theCfgs[id - 1].get();
}

void ContentMgr::getAll(const Array<const ContentKindCfg *> &cfgs, Array<ContentCfg *> &kinds) {
    for (int i = 0; i < cfgs.count(); ++i)
        kinds.append(get(*cfgs[i]));
}
