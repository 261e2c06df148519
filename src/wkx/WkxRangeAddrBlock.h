// A run of consecutive integers in address-range text, such as 1-250.
#ifndef TYXA_WKX_WKXRANGEADDRBLOCK_H
#define TYXA_WKX_WKXRANGEADDRBLOCK_H

#include "wkx/WkxNetAddrBlock.h"

#include <cstdint>

// Half-open: the values are lo up to hi - 1.
class WkxRangeAddrBlock : public WkxNetAddrBlock {
public:
    WkxRangeAddrBlock(int32_t aLo, int32_t aHi);

    bool isA(const String &kind) const override;
    bool isRange() const override { return true; }
    int count() const override { return theHi - theLo; }
    std::unique_ptr<WkxNetAddrBlock> clone() const override;
    bool atLast() const override { return theCur + 1 == theHi; }
    void start() override { theCur = theLo; }
    void next() override { ++theCur; }
    // "lo" for one value, else "lo-last"
    std::ostream &print(std::ostream &os) const override;
    std::ostream &printCurrent(std::ostream &os) const override;

    int32_t lo() const { return theLo; }
    int32_t hi() const { return theHi; }
    // widens this run to cover the other one too
    void merge(const WkxRangeAddrBlock &other);

private:
    int32_t theLo;
    int32_t theHi;
    int32_t theCur;
};

#endif
