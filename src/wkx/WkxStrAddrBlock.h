// A literal piece of address-range text, such as a name or a dot.
#ifndef TYXA_WKX_WKXSTRADDRBLOCK_H
#define TYXA_WKX_WKXSTRADDRBLOCK_H

#include "wkx/WkxNetAddrBlock.h"
#include "xstd/String.h"

class WkxStrAddrBlock : public WkxNetAddrBlock {
public:
    explicit WkxStrAddrBlock(const String &aText) : theText(aText) {}

    bool isA(const String &kind) const override;
    bool isRange() const override { return false; }
    int count() const override { return 1; }
    std::unique_ptr<WkxNetAddrBlock> clone() const override;
    bool atLast() const override { return true; }
    void start() override {}
    // a single value has no next one
    void next() override;
    std::ostream &print(std::ostream &os) const override;
    std::ostream &printCurrent(std::ostream &os) const override;

    const String &text() const { return theText; }

private:
    String theText; // a copy, so the block outlives the text it came from
};

#endif
