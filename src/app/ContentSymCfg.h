// The runtime's content-kind settings over a Content record and its Mime record.
#ifndef TYXA_APP_CONTENTSYMCFG_H
#define TYXA_APP_CONTENTSYMCFG_H

#include "app/LifeCycleSymCfg.h"
#include "runtime/ContentKindCfg.h"

#include <memory>
#include <vector>

class ContentSym;

// The record belongs to the caller and outlives this. The kinds it may contain are
// wrapped when first asked for, so that a kind may contain itself.
class ContentSymCfg : public ContentKindCfg {
public:
    explicit ContentSymCfg(const ContentSym &aSym);
    ~ContentSymCfg() override;

    FileLoc loc() const override;
    String text() const override;
    String kind() const override;
    String mimeType() const override;
    bool extensions(Array<String> &exts, std::unique_ptr<RndDistr> &selector) const override;
    bool prefixes(Array<String> &pfxs, std::unique_ptr<RndDistr> &selector) const override;
    RndDistr *size() const override;
    const LifeCycleCfg &objLifeCycle() const override;
    bool cachable(double &prob) const override;
    bool hasMayContain() const override;
    bool mayContain(Array<const ContentKindCfg *> &kinds, std::unique_ptr<RndDistr> &selector,
                    Array<double> &probs) const override;
    RndDistr *embedObjCnt() const override;
    String contentDb() const override;
    String injectDb() const override;
    bool infectProb(double &prob) const override;
    RndDistr *injectGap() const override;

    const ContentSym &sym() const { return theSym; }

    // the wrapper of a record, made once per record
    const ContentSymCfg &wrap(const ContentSym &sym) const;

protected:
    const ContentSym &theSym;
    mutable std::unique_ptr<LifeCycleSymCfg> theLifeCycle;
    mutable std::vector<std::unique_ptr<ContentSymCfg>> theWrapped;
};

#endif
