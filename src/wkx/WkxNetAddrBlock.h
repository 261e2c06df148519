// One piece of an address range: a literal text or a run of integers.
#ifndef TYXA_WKX_WKXNETADDRBLOCK_H
#define TYXA_WKX_WKXNETADDRBLOCK_H

#include <iosfwd>
#include <memory>

class String;

// A block walks its values with start() and next(); a range turns its blocks
// like an odometer to produce every address it stands for.
class WkxNetAddrBlock {
public:
    virtual ~WkxNetAddrBlock();

    // true for the block's own kind name
    virtual bool isA(const String &kind) const = 0;
    // a run of integers rather than literal text; cheaper than isA
    virtual bool isRange() const = 0;
    // the number of values
    virtual int count() const = 0;
    virtual std::unique_ptr<WkxNetAddrBlock> clone() const = 0;
    // the current value is the last one
    virtual bool atLast() const = 0;
    // makes the first value current
    virtual void start() = 0;
    // makes the next value current
    virtual void next() = 0;
    // the whole block as range text
    virtual std::ostream &print(std::ostream &os) const = 0;
    // the current value as text
    virtual std::ostream &printCurrent(std::ostream &os) const = 0;
};

#endif
