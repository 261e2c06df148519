// The address-range notation: one text such as 10.0.1-2.1-250:80 for many addresses.
#ifndef TYXA_WKX_WKXNETADDRRANGE_H
#define TYXA_WKX_WKXNETADDRRANGE_H

#include "xstd/Array.h"
#include "xstd/String.h"

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class NetAddr;
class WkxNetAddrArraySym;
class WkxNetAddrBlock;

// A range text is [interface "::"] image ["/" bits]. The image is cut into
// blocks: literal texts, and integer runs after "." or ":" or inside brackets
// ("[1-4].0.0.1", "host[1-20].lab"). The last block turns fastest.
class WkxNetAddrRange {
public:
    // The most addresses an expansion makes; larger ranges are refused so that a
    // short text cannot exhaust memory.
    static constexpr int TheExpansionLimit = 1000000;

    WkxNetAddrRange();
    WkxNetAddrRange(const WkxNetAddrRange &other);
    WkxNetAddrRange &operator=(const WkxNetAddrRange &other);
    ~WkxNetAddrRange();

    // Fills the range from its text, dropping what it held. False when the text is
    // malformed, leaving the range partly filled.
    bool parse(const String &text);
    bool parse(const std::string &text);
    bool parse(const char *text);
    void reset();

    // the range text back: numeric blocks print without brackets
    std::ostream &print(std::ostream &os) const;

    const String &image() const;
    const String &ifName() const { return theIfName; }
    // -1 when unset
    int subnet() const { return theSubnet; }

    // the number of addresses, INT32_MAX when more
    int count() const;
    // whether an expansion accepts this range (see TheExpansionLimit)
    bool expandable() const { return count() <= TheExpansionLimit; }
    // the number of blocks with several values
    int multiValueBlocks() const;
    // The subnet bits as a net mask in network byte order. Without a subnet: 24 bits
    // when fewer than two blocks have several values, 16 otherwise.
    void subnetMask(in_addr &mask) const;

    // Odometer iteration: the last block turns fastest.
    void startIteration();
    // false after the last address
    bool nextIteration();
    String currentImage() const;

    // Appends every image in order; false, appending nothing, when the range is
    // not expandable.
    [[nodiscard]] bool toStrings(Array<String> &strs);
    // Each image read as [host][:port], not looked up. These also refuse, making
    // nothing, a range whose images are no addresses (an image ending in ":").
    [[nodiscard]] bool toAddrs(Array<NetAddr> &addrs);
    // one addr item per image, with this range's interface and subnet when set;
    // null when refused
    [[nodiscard]] std::unique_ptr<WkxNetAddrArraySym> toArraySym();
    [[nodiscard]] bool forEach(const std::function<void(const NetAddr &)> &visit);

    // Whether this range can absorb the other one: this one is empty, or both
    // differ in exactly one pair of adjacent integer runs.
    bool canMerge(const WkxNetAddrRange &other) const;
    void merge(const WkxNetAddrRange &other);

    // used by the lexer; hi is one past the last value
    void addStrBlock(const String &text);
    void addNumBlock(int32_t lo, int32_t hi);

private:
    // 0 when alike, 1 when adjacent integer runs, 2 otherwise
    static int CountDiffs(const WkxNetAddrBlock &a, const WkxNetAddrBlock &b);
    static void MergeBlocks(WkxNetAddrBlock &block, const WkxNetAddrBlock &other);

    bool parseImage(const String &image);
    // whether the printed text reads back as these very blocks
    bool printsFaithfully() const;
    // parsed or merged into
    bool hasImage() const;
    // expandable, with images that read as addresses
    bool addressable();
    void copyBlocks(const WkxNetAddrRange &other);

    Array<std::unique_ptr<WkxNetAddrBlock>> theBlocks; // in text order
    mutable String theImage;            // without interface and subnet; empty until parsed
    String theIfName;                   // empty when the text has none
    int32_t theSubnet;                  // 1..32, or -1
    mutable bool theImageStale = false; // merged since theImage was made
};

#endif
