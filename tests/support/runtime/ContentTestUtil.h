// Content and life-cycle records as plain values, for the content tests.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_CONTENTTESTUTIL_H
#define TYXA_TESTS_SUPPORT_RUNTIME_CONTENTTESTUTIL_H

#include "runtime/ContentKindCfg.h"
#include "runtime/LifeCycleCfg.h"
#include "runtime/ServerContentCfg.h"
#include "xstd/RndDistr.h"
#include "xstd/TblDistr.h"
#include "xstd/UnifDistr.h"

#include <memory>
#include <vector>

// a selector over n items: equal chances, or the given weights
inline std::unique_ptr<RndDistr> TestSelector(int n, const std::vector<double> &weights = {}) {
    // Here n matters only while weights is empty; otherwise the weights alone make up the table,
    // so callers pass one weight per item.
    if (weights.empty())
        return std::make_unique<UnifDistr>(0, n);
    Array<double> w;
    for (double x : weights)
        w.append(x);
    return TblDistr::FromHistogram("test-sel", w);
}

// The distributions are held by plain pointer and not deleted here, so whoever sets them keeps
// them alive while this record is in use.
class FakeLifeCycleCfg : public LifeCycleCfg {
public:
    FileLoc loc() const override { return FileLoc("life.wkx", 7); }
    RndDistr *birthday() const override { return bday; }
    RndDistr *length() const override { return len; }
    bool variance(double &var) const override { return Get(theVariance, var); }
    bool withLmt(double &prob) const override { return Get(theWithLmt, prob); }
    // False leaves all three outputs untouched. Otherwise entry i of both arrays describes the
    // same choice, so expQualifs needs at least as many entries as expDistrs. The arrays are
    // appended to, not cleared.
    bool expires(Array<RndDistr *> &distrs, std::unique_ptr<RndDistr> &selector,
                 Array<Qualif> &qualifs) const override {
        if (expDistrs.empty())
            return false;
        for (size_t i = 0; i < expDistrs.size(); ++i) {
            distrs.append(expDistrs[i]);
            qualifs.append(expQualifs[i]);
        }
        // With expWeights left empty, the choices get equal chances.
        selector = TestSelector(static_cast<int>(expDistrs.size()), expWeights);
        return true;
    }

    RndDistr *bday = nullptr;
    RndDistr *len = nullptr;
    double theVariance = -1; // unset when negative
    double theWithLmt = -1;
    std::vector<RndDistr *> expDistrs;
    std::vector<Qualif> expQualifs;
    std::vector<double> expWeights;

private:
    // Negative means unset and leaves out as it was; zero counts as set. So -1 gives false, while
    // 0 gives true with out = 0.
    static bool Get(double v, double &out) {
        if (v < 0)
            return false;
        out = v;
        return true;
    }
};

class FakeContentKindCfg : public ContentKindCfg {
public:
    FileLoc loc() const override { return FileLoc("content.wkx", 4); }
    String text() const override { return printed; }
    String kind() const override { return theKind; }
    String mimeType() const override { return theMimeType; }
    bool extensions(Array<String> &exts, std::unique_ptr<RndDistr> &selector) const override {
        return Texts(theExtensions, exts, selector);
    }
    bool prefixes(Array<String> &pfxs, std::unique_ptr<RndDistr> &selector) const override {
        return Texts(thePrefixes, pfxs, selector);
    }
    RndDistr *size() const override { return theSize; }
    // Hands out the member itself, so a test shapes the life cycle by changing lifeCycle's fields.
    const LifeCycleCfg &objLifeCycle() const override { return lifeCycle; }
    // A probability of 0 is still a configured answer; only a negative value reads as not
    // configured.
    bool cachable(double &prob) const override {
        if (theCachable < 0)
            return false;
        prob = theCachable;
        return true;
    }
    // Kept apart from the list so that a test can tell "set but empty" from "not set": after
    // contains({}, {}) this is true while mayContain() returns false.
    bool hasMayContain() const override { return mayContainSet; }
    bool mayContain(Array<const ContentKindCfg *> &kinds, std::unique_ptr<RndDistr> &selector,
                    Array<double> &probs) const override {
        if (contained.empty())
            return false;
        // Weights become fractions of their sum: 3 and 1 give the probabilities 0.75 and 0.25.
        // They need a nonzero sum and one weight per kind.
        double sum = 0;
        for (double w : containedWeights)
            sum += w;
        for (size_t i = 0; i < contained.size(); ++i) {
            kinds.append(contained[i]);
            probs.append(containedWeights[i] / sum);
        }
        // The selector is built from the weights as given, not from the fractions in probs; its
        // outcomes follow the order of kinds.
        selector = TestSelector(static_cast<int>(contained.size()), containedWeights);
        return true;
    }
    RndDistr *embedObjCnt() const override { return embedCnt; }
    String contentDb() const override { return theContentDb; }
    String injectDb() const override { return theInjectDb; }
    bool infectProb(double &prob) const override {
        if (theInfectProb < 0)
            return false;
        prob = theInfectProb;
        return true;
    }
    RndDistr *injectGap() const override { return theInjectGap; }

    // contained kinds with their weights
    void contains(const std::vector<const ContentKindCfg *> &kinds,
                  const std::vector<double> &weights) {
        // Replaces what an earlier call set. Only pointers to the kinds are kept, so the kinds
        // must outlive their use through this record.
        mayContainSet = true;
        contained = kinds;
        containedWeights = weights;
    }

    String printed;
    String theKind;
    String theMimeType;
    std::vector<String> theExtensions;
    std::vector<String> thePrefixes;
    RndDistr *theSize = nullptr;
    FakeLifeCycleCfg lifeCycle;
    double theCachable = -1;
    bool mayContainSet = false;
    std::vector<const ContentKindCfg *> contained;
    std::vector<double> containedWeights;
    RndDistr *embedCnt = nullptr;
    String theContentDb;
    String theInjectDb;
    double theInfectProb = -1;
    RndDistr *theInjectGap = nullptr;

private:
    // Shared by extensions and prefixes, which have no weights: three texts get UnifDistr(0, 3).
    // An empty list returns false and leaves the selector as it was.
    static bool Texts(const std::vector<String> &from, Array<String> &to,
                      std::unique_ptr<RndDistr> &selector) {
        if (from.empty())
            return false;
        for (const String &s : from)
            to.append(s);
        selector = TestSelector(static_cast<int>(from.size()));
        return true;
    }
};

// a server of the one content kind, for direct access too
class OneKindServer : public ServerContentCfg {
public:
    // Keeps a reference, not a copy: the kind must outlive the server, so don't pass a temporary.
    explicit OneKindServer(const ContentKindCfg &aKind) : theKind(aKind) {}

    FileLoc loc() const override { return FileLoc("srv.wkx", 1); }
    String name() const override { return "srv"; }
    // The sole kind takes the whole probability; both arrays are appended to, so they stay
    // parallel.
    bool contents(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const override {
        kinds.append(&theKind);
        probs.append(1.0);
        return true;
    }
    bool directAccess(Array<const ContentKindCfg *> &kinds, Array<double> &probs) const override {
        return contents(kinds, probs);
    }

private:
    const ContentKindCfg &theKind;
};

#endif
