// One content kind: its MIME type, URL prefixes and extensions, sizes, life cycle and cachability.
#ifndef TYXA_RUNTIME_CONTENTCFG_H
#define TYXA_RUNTIME_CONTENTCFG_H

#include "runtime/ObjLifeCycle.h"
#include "xstd/Array.h"
#include "xstd/Rnd.h"
#include "xstd/String.h"

#include <cstdint>
#include <memory>

class BodyIter;
template <class Obj> class ObjFarm;
class ContentDbase;
class ContentKindCfg;
class EmbedContMdl;
class ObjId;
class RndDistr;
class TextDbase;

// the kind of a record that names none
constexpr const char *TheDfltContentKind = "some-content";

// Made and configured by TheContentMgr, which gives the type id.
class ContentCfg {
public:
    explicit ContentCfg(int anId);
    ~ContentCfg();

    // a kind that cannot be served ends the program with exit code -1
    void configure(const ContentKindCfg &cfg);

    // the producer of the object's body, from this kind's pool: from the content
    // database, with injections when the object is infected; else with embedded
    // objects when the kind may contain others; else random
    BodyIter *makeBodyIter(const ObjId &oid) const;
    // stops a producer of this kind and returns it to the pool
    void putBodyIter(BodyIter *iter) const;

    int id() const { return theId; }
    const String &kind() const { return theKind; }
    // empty without one
    const String &mimeType() const { return theMimeType; }
    // shared with the configuration record; never null once configured
    RndDistr *size() const { return theSize; }
    ObjLifeCycle &lifeCycle() { return theLifeCycle; }
    // the probability that an object is cachable; -1 when not configured
    double cachable() const { return theCachable; }
    // null unless the kind may contain others
    const EmbedContMdl *containerModel() const { return theContainerModel.get(); }
    // null and -1 when not configured
    RndDistr *injectGap() const { return theInjectGap; }
    double infectProb() const { return theInfectProb; }

    // the URL parts of an object from its seeds; empty when the kind has none
    const String &prefix(int32_t seed);
    const String &extension(int32_t seed);

    // how likely a request for this kind leads to one for the other
    double accessShare(const ContentCfg &other) const;

private:
    const String &selectString(const Array<String> &strs, RndDistr *selector, int32_t seed);

    const int theId;
    String theKind;
    String theMimeType;
    RndDistr *theSize = nullptr;
    ObjLifeCycle theLifeCycle;
    double theCachable = -1;
    std::unique_ptr<EmbedContMdl> theContainerModel;
    std::unique_ptr<ContentDbase> theCdb;
    std::unique_ptr<TextDbase> theTdb;
    RndDistr *theInjectGap = nullptr;
    double theInfectProb = -1;
    // of the producer class that configure chose
    std::unique_ptr<ObjFarm<BodyIter>> theBodyIters;

    Array<String> theExtensions;
    std::unique_ptr<RndDistr> theExtSel;
    Array<String> thePrefixes;
    std::unique_ptr<RndDistr> thePfxSel;
    RndGen theSelRng; // reseeded for every choice
};

#endif
