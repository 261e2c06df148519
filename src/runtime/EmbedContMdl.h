// What a container holds: the kinds it may embed, how many objects, and their identifiers.
#ifndef TYXA_RUNTIME_EMBEDCONTMDL_H
#define TYXA_RUNTIME_EMBEDCONTMDL_H

#include "base/ObjId.h"
#include "xstd/Array.h"

#include <memory>

class ContentCfg;
class ContentKindCfg;
class RndDistr;
class RndGen;

class EmbedContMdl {
public:
    // the most objects one container embeds
    static constexpr int TheMaxEmbedCount = 255;

    // once per model; a count without kinds or kinds without a count end the program
    // with exit code -2
    void configure(const ContentKindCfg &cfg);

    // the kind's probability among the embedded kinds times the mean embedded count
    double embedShare(const ContentCfg &cfg) const;
    // one draw from gen, never negative; 0 without a count distribution
    int embedCount(RndGen &gen) const;
    // The object that follows count in the container, drawn from gen; count goes up
    // by one and must stay within TheMaxEmbedCount.
    ObjId embedOid(RndGen &gen, const ObjId &container, int &count) const;

    // -1 until known
    double meanEmbedCount() const { return theMeanCount; }

private:
    Array<ContentCfg *> theCfgs;
    Array<double> theProbs;
    std::unique_ptr<RndDistr> theSelector;
    RndDistr *theEmbedCount = nullptr; // shared with the configuration record
    double theMeanCount = -1;
    bool isConfigured = false;
};

#endif
