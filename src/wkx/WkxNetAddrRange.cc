/*
 * Reads the address-range notation into a row of blocks and expands, prints or merges it from
 * there. parse() splits off interface and subnet, then lets the lexer append the blocks. The
 * iteration's position lives inside the blocks, so startIteration() must come before
 * currentImage() or nextIteration(), and expanding a range moves that position. Merging changes
 * the blocks in place and leaves the image text to be rebuilt on demand.
 */
#include "wkx/WkxNetAddrRange.h"

#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrBlock.h"
#include "wkx/WkxNetAddrLexer.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/WkxRangeAddrBlock.h"
#include "wkx/WkxStrAddrBlock.h"
#include "wkx/wkxLiterals.h"
#include "xstd/Assert.h"
#include "xstd/NetAddr.h"

#include <cctype>
#include <ostream>
#include <sstream>

WkxNetAddrRange::WkxNetAddrRange() : theSubnet(-1) {}

WkxNetAddrRange::WkxNetAddrRange(const WkxNetAddrRange &other)
    : theImage(other.theImage), theIfName(other.theIfName), theSubnet(other.theSubnet),
      theImageStale(other.theImageStale) {
    copyBlocks(other);
}

WkxNetAddrRange &WkxNetAddrRange::operator=(const WkxNetAddrRange &other) {
    // Without this test a self-assignment would lose its blocks, because copyBlocks() empties the
    // target before it reads the source.
    if (this != &other) {
        theImage = other.theImage;
        theImageStale = other.theImageStale;
        theIfName = other.theIfName;
        theSubnet = other.theSubnet;
        copyBlocks(other);
    }
    return *this;
}

WkxNetAddrRange::~WkxNetAddrRange() = default;

void WkxNetAddrRange::copyBlocks(const WkxNetAddrRange &other) {
    theBlocks = Array<std::unique_ptr<WkxNetAddrBlock>>();
    for (int i = 0; i < other.theBlocks.count(); ++i)
        theBlocks.append(other.theBlocks[i]->clone());
}

void WkxNetAddrRange::reset() {
    theBlocks = Array<std::unique_ptr<WkxNetAddrBlock>>();
    theImage = String();
    theImageStale = false;
    theIfName = String();
    theSubnet = -1;
}

bool WkxNetAddrRange::parse(const String &text) {
    reset();
    String ifName;
    String image;
    int subnet = -1;
    if (!wkxSplitIfHost(text, ifName, image, subnet))
        return false;
    theIfName = ifName;
    theSubnet = subnet;
    if (!parseImage(image))
        return false;
    // Set only on success: after a failed parse theImage stays empty, hasImage() is false, and a
    // later merge() replaces the leftover blocks.
    theImage = image;
    return true;
}

bool WkxNetAddrRange::parse(const std::string &text) {
    return parse(String(text.c_str()));
}

bool WkxNetAddrRange::parse(const char *const text) {
    return parse(String(text));
}

// Digits become a numeric block only after ".", ":" or "[". So "10.0.1-3.1" gives the literal
// "10", then a literal "." before each of the runs 0, 1-3 and 1: seven blocks standing for three
// addresses.
bool WkxNetAddrRange::parseImage(const String &image) {
    WkxNetAddrLexer lexer(this, image);
    if (!lexer.split())
        return false;
    while (const char c = lexer.peekChar(0)) {
        if (c == '.' || c == ':') {
            lexer.addStr();
            // The result is ignored because a name may follow, as in "a.b"; the next turn then
            // takes the letters as literal text.
            lexer.parseRanges();
        } else if (c == '[') {
            lexer.skip(1);
            // Brackets must hold a numeric range and nothing else, so "[]" and "[a]" are refused.
            if (!lexer.parseRanges() || lexer.peekChar(0) != ']')
                return false;
            lexer.skip(1);
        } else if (c == ']') {
            return false;
        } else {
            lexer.addStr();
        }
        if (lexer.malformed())
            return false;
    }
    return true;
}

std::ostream &WkxNetAddrRange::print(std::ostream &os) const {
    if (theIfName.len() > 0)
        os << theIfName << "::";
    for (int i = 0; i < theBlocks.count(); ++i)
        theBlocks[i]->print(os);
    if (theSubnet > 0)
        os << '/' << theSubnet;
    return os;
}

int WkxNetAddrRange::count() const {
    int64_t product = 1;
    for (int i = 0; i < theBlocks.count(); ++i) {
        // Both factors are at most INT32_MAX, so the 64-bit product cannot overflow before it is
        // checked. Without blocks it stays 1.
        product *= theBlocks[i]->count();
        // every block has at least one value, so the product never shrinks
        if (product > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int>(product);
}

int WkxNetAddrRange::multiValueBlocks() const {
    int n = 0;
    for (int i = 0; i < theBlocks.count(); ++i) {
        if (theBlocks[i]->count() > 1)
            ++n;
    }
    return n;
}

void WkxNetAddrRange::subnetMask(in_addr &mask) const {
    int bits = theSubnet;
    if (bits <= 0)
        bits = multiValueBlocks() < 2 ? 24 : 16;
    mask = netMaskN(bits);
}

void WkxNetAddrRange::startIteration() {
    for (int i = 0; i < theBlocks.count(); ++i)
        theBlocks[i]->start();
}

bool WkxNetAddrRange::nextIteration() {
    for (int i = theBlocks.count() - 1; i >= 0; --i) {
        WkxNetAddrBlock &block = *theBlocks[i];
        if (!block.atLast()) {
            block.next();
            return true;
        }
        block.start();
    }
    return false;
}

String WkxNetAddrRange::currentImage() const {
    std::ostringstream os;
    for (int i = 0; i < theBlocks.count(); ++i)
        theBlocks[i]->printCurrent(os);
    return Stream2String(os);
}

bool WkxNetAddrRange::toStrings(Array<String> &strs) {
    if (!expandable())
        return false;
    startIteration();
    // The body runs before the first advance, as even a range of single values stands for one
    // image.
    do {
        strs.append(currentImage());
    } while (nextIteration());
    return true;
}

bool WkxNetAddrRange::addressable() {
    if (!expandable())
        return false;
    // every image has its blocks in the same places, so the first one tells
    startIteration();
    String ifName;
    String host;
    int port = -1;
    int bits = -1;
    return wkxSplitNetAddr(currentImage(), ifName, host, port, bits);
}

bool WkxNetAddrRange::toAddrs(Array<NetAddr> &addrs) {
    return forEach([&addrs](const NetAddr &addr) { addrs.append(addr); });
}

std::unique_ptr<WkxNetAddrArraySym> WkxNetAddrRange::toArraySym() {
    auto arr = std::make_unique<WkxNetAddrArraySym>();
    const bool made = forEach([this, &arr](const NetAddr &addr) {
        auto item = std::make_unique<WkxNetAddrSym>();
        item->setVal(addr);
        // currentImage() leaves out interface and subnet, so they are put on each item here.
        if (theIfName.len() > 0)
            item->setIfName(theIfName);
        if (theSubnet > 0)
            item->setSubnet(theSubnet);
        arr->addSym(std::move(item));
    });
    return made ? std::move(arr) : nullptr;
}

// The visitor must not iterate or change this range, because the loop keeps its position in the
// blocks.
bool WkxNetAddrRange::forEach(const std::function<void(const NetAddr &)> &visit) {
    if (!addressable())
        return false;
    startIteration();
    do {
        visit(wkxStrToNetAddr(currentImage()));
    } while (nextIteration());
    return true;
}

bool WkxNetAddrRange::hasImage() const {
    // After merging into an empty range theImage is still empty, and only the stale flag tells
    // that there are blocks.
    return theImageStale || theImage.len() > 0;
}

// The results are meant to be summed: a single 2 already exceeds the one difference canMerge()
// allows. With hi one past the last value, 1-3 and 4-5 are [1,4) and [4,6) and touch at 4, giving
// 1; the overlapping 1-3 and 2-5 give 2.
int WkxNetAddrRange::CountDiffs(const WkxNetAddrBlock &a, const WkxNetAddrBlock &b) {
    if (!a.isRange() && !b.isRange()) {
        const String &aText = static_cast<const WkxStrAddrBlock &>(a).text();
        const String &bText = static_cast<const WkxStrAddrBlock &>(b).text();
        return aText == bText ? 0 : 2;
    }
    if (a.isRange() && b.isRange()) {
        const WkxRangeAddrBlock &aRange = static_cast<const WkxRangeAddrBlock &>(a);
        const WkxRangeAddrBlock &bRange = static_cast<const WkxRangeAddrBlock &>(b);
        if (aRange.lo() == bRange.lo() && aRange.hi() == bRange.hi())
            return 0;
        if (aRange.lo() == bRange.hi() || bRange.lo() == aRange.hi())
            return 1;
    }
    return 2;
}

void WkxNetAddrRange::MergeBlocks(WkxNetAddrBlock &block, const WkxNetAddrBlock &other) {
    if (!block.isRange()) {
        Assert(!other.isRange());
        Assert(CountDiffs(block, other) == 0);
        return;
    }
    Assert(block.isRange() && other.isRange());
    static_cast<WkxRangeAddrBlock &>(block).merge(static_cast<const WkxRangeAddrBlock &>(other));
}

bool WkxNetAddrRange::canMerge(const WkxNetAddrRange &other) const {
    if (!hasImage())
        return true;
    if (theBlocks.count() != other.theBlocks.count())
        return false;
    // set and unset interface names differ
    if ((theIfName.len() > 0 || other.theIfName.len() > 0) && theIfName != other.theIfName)
        return false;
    if (theSubnet != other.theSubnet)
        return false;
    int diffs = 0;
    for (int i = 0; i < theBlocks.count() && diffs <= 1; ++i)
        diffs += CountDiffs(*theBlocks[i], *other.theBlocks[i]);
    return diffs == 1;
}

// Call only after canMerge() agreed: the assertions here and in MergeBlocks() rely on matching
// block counts and literals.
void WkxNetAddrRange::merge(const WkxNetAddrRange &r) {
    if (hasImage()) {
        Assert(theBlocks.count() == r.theBlocks.count());
        for (int i = 0; i < theBlocks.count(); ++i)
            MergeBlocks(*theBlocks[i], *r.theBlocks[i]);
    } else {
        theIfName = r.theIfName;
        theSubnet = r.theSubnet;
        copyBlocks(r);
    }
    std::ostringstream buf;
    print(buf);
    // the merged range becomes what its text reads as, when it reads at all
    WkxNetAddrRange reread;
    // Testing the blocks first spares the second parse when the text is known to read back. The
    // assignment also takes over the fresh image of the reread range.
    if (!printsFaithfully() && reread.parse(buf.str())) {
        *this = reread;
        return;
    }
    // folding merges many times before anyone asks for the image
    theImageStale = true;
}

// The reference is to theImage itself, whose text changes with a later parse, or with a merge once
// the image is asked for again.
const String &WkxNetAddrRange::image() const {
    if (theImageStale) {
        std::ostringstream buf;
        for (int i = 0; i < theBlocks.count(); ++i)
            theBlocks[i]->print(buf);
        theImage = Stream2String(buf);
        theImageStale = false;
    }
    return theImage;
}

// Numeric blocks print bare: their text reads back as the same blocks only
// after "." or ":", when no digit follows, and when a one-value run (printed
// without its "-") is not followed by a "-".
bool WkxNetAddrRange::printsFaithfully() const {
    for (int i = 0; i < theBlocks.count(); ++i) {
        if (!theBlocks[i]->isRange())
            continue;
        const WkxNetAddrBlock *const before = i > 0 ? theBlocks[i - 1].get() : nullptr;
        if (!before || before->isRange())
            return false;
        const String &lead = static_cast<const WkxStrAddrBlock &>(*before).text();
        const char leadEnd = lead.len() > 0 ? lead.cstr()[lead.len() - 1] : '\0';
        if (leadEnd != '.' && leadEnd != ':')
            return false;
        if (i + 1 >= theBlocks.count())
            continue;
        const WkxNetAddrBlock &after = *theBlocks[i + 1];
        // Two runs side by side would fuse their digits: ".[1-2][3-4]" prints as ".1-23-4".
        if (after.isRange())
            return false;
        const String &trail = static_cast<const WkxStrAddrBlock &>(after).text();
        const char trailStart = trail.len() > 0 ? trail.cstr()[0] : '\0';
        // ".[1]3" would print as ".13", and ".[5]-[7]" as ".5-7", which reads back as one run of
        // three values.
        if (std::isdigit(static_cast<unsigned char>(trailStart)) ||
            (trailStart == '-' && theBlocks[i]->count() == 1))
            return false;
    }
    return true;
}

void WkxNetAddrRange::addStrBlock(const String &text) {
    theBlocks.append(std::make_unique<WkxStrAddrBlock>(text));
}

void WkxNetAddrRange::addNumBlock(const int32_t lo, const int32_t hi) {
    theBlocks.append(std::make_unique<WkxRangeAddrBlock>(lo, hi));
}
