// What a content kind reads from its Content record, without depending on the language.
#ifndef TYXA_RUNTIME_CONTENTKINDCFG_H
#define TYXA_RUNTIME_CONTENTKINDCFG_H

#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/String.h"

#include <memory>

class LifeCycleCfg;
class RndDistr;

// The application implements it over the record, the Mime record within included.
// Distributions are shared with the record and outlive it; references and pointers
// to other records stay valid while this one lives.
class ContentKindCfg {
public:
    virtual ~ContentKindCfg();

    // where the record is written, for configuration messages
    virtual FileLoc loc() const = 0;
    // the record as the language prints it; records that print alike are one kind
    virtual String text() const = 0;

    // unset or empty when the record has none
    virtual String kind() const = 0;
    virtual String mimeType() const = 0;
    // Append the texts and give their selector; false when unset or empty.
    virtual bool extensions(Array<String> &exts, std::unique_ptr<RndDistr> &selector) const = 0;
    virtual bool prefixes(Array<String> &pfxs, std::unique_ptr<RndDistr> &selector) const = 0;

    // null when unset
    virtual RndDistr *size() const = 0;
    virtual const LifeCycleCfg &objLifeCycle() const = 0;
    // false when unset
    virtual bool cachable(double &prob) const = 0;

    // whether may_contain is set, even to an empty list
    virtual bool hasMayContain() const = 0;
    // Appends the kinds, gives their selector and their normalised probabilities;
    // false when unset or empty.
    virtual bool mayContain(Array<const ContentKindCfg *> &kinds,
                            std::unique_ptr<RndDistr> &selector, Array<double> &probs) const = 0;
    // null when unset
    virtual RndDistr *embedObjCnt() const = 0;

    // file names; unset when the record has none
    virtual String contentDb() const = 0;
    virtual String injectDb() const = 0;
    virtual bool infectProb(double &prob) const = 0;
    virtual RndDistr *injectGap() const = 0;
};

#endif
