// The content kinds of the test by type id, from 1 in the order they are first met.
#ifndef TYXA_RUNTIME_CONTENTMGR_H
#define TYXA_RUNTIME_CONTENTMGR_H

#include "runtime/ContentCfg.h"
#include "xstd/Array.h"
#include "xstd/Global.h"
#include "xstd/String.h"

#include <memory>

class ContentKindCfg;

// Every program configures from the same file in the same order, so ids agree.
class ContentMgr {
public:
    // the kind of records that print alike; a new one is configured and named in the
    // content-type statistics
    ContentCfg *get(const ContentKindCfg &cfg);
    // 1 <= id <= count
    ContentCfg *get(int id) const;
    bool validId(int id) const { return 1 <= id && id <= theCfgs.count(); }
    // appends the kind of each record
    void getAll(const Array<const ContentKindCfg *> &cfgs, Array<ContentCfg *> &kinds);

    int count() const { return theCfgs.count(); }

private:
    Array<std::unique_ptr<ContentCfg>> theCfgs; // type id - 1
    Array<String> theTexts;                     // the records' printed forms, alike
};

extern Global<ContentMgr> TheContentMgr;
static GlobalUse TheContentMgrUse(TheContentMgr);

#endif
