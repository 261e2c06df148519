// How a repeated object is chosen among the names a world has produced, with an optional hot set.
#ifndef TYXA_RUNTIME_POPMODEL_H
#define TYXA_RUNTIME_POPMODEL_H

#include <cstdint>

class PopDistr;
class RndGen;
struct PopModelCfg;

class PopModel {
public:
    virtual ~PopModel() = default;

    // Members the record does not give keep their defaults. Without a popularity
    // distribution the program ends with exit code -2.
    void configure(const PopModelCfg &cfg);

    // A name from 1 to lastOid: among the newest wss names (all while wss is negative),
    // or, when the hot set is drawn, among the window that ends at the hot position.
    virtual int32_t choose(RndGen &gen, int32_t lastOid, int32_t wss, int32_t hotPos,
                           bool &hot) const;

    const PopDistr *popDistr() const { return thePopDistr; }
    double hotSetProb() const { return theHotSetProb; }
    double hotSetFrac() const { return theHotSetFrac; }

private:
    // the hot window of a frozen working set, 1 to lastOid names
    int32_t hotWindow(int32_t lastOid, int32_t wss) const;

    const PopDistr *thePopDistr = nullptr;
    double theHotSetProb = -1; // off
    double theHotSetFrac = 1.0;
};

#endif
