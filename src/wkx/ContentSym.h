// One kind of object a server produces: the "Content" record.
#ifndef TYXA_WKX_CONTENTSYM_H
#define TYXA_WKX_CONTENTSYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <memory>

class MimeSym;
class ObjLifeCycleSym;

// Members: kind (string), mime (Mime, default an empty record), size
// (size_distr), obj_life_cycle (ObjLifeCycle, default an empty record),
// cachable (float), may_contain (Content[]), embedded_obj_cnt (int_distr),
// choice_space (int), content_db (string), inject_db (string), infect_prob
// (float), inject_gap (size_distr). Distributions are shared with the symbols.
class ContentSym : public WkxRecSym {
public:
    ContentSym();
    ContentSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Content", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    String kind() const;
    // an undefined mime ends the run with a configuration error
    MimeSym *mime() const;
    RndDistr *size() const;
    // an undefined obj_life_cycle ends the run with a configuration error
    ObjLifeCycleSym *objLifeCycle() const;
    // the probability that an object is cachable
    bool cachable(double &prob) const;
    bool hasMayContain() const;
    // Appends every item, gives the "container-contents" item selector and the
    // normalised item probabilities; false when unset or empty.
    bool mayContain(Array<ContentSym *> &contents, std::unique_ptr<RndDistr> &selector,
                    Array<double> &probs) const;
    RndDistr *embedObjCnt() const;
    bool choiceSpace(int &space) const;
    // file names of content databases
    String contentDb() const;
    String injectDb() const;
    bool infectProb(double &prob) const;
    RndDistr *injectGap() const;
};

#endif
