// A record value: a type name over a member table, read through typed getters.
#ifndef TYXA_WKX_WKXRECSYM_H
#define TYXA_WKX_WKXRECSYM_H

#include "wkx/ExpressionSym.h"
#include "wkx/WkxRec.h"
#include "xstd/Array.h"
#include "xstd/BigSize.h"
#include "xstd/NetAddr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <iosfwd>
#include <memory>

class RndDistr;
class WkxArraySym;

// Getters name a member the record type declares (asserted); an unset member
// is not an error: the bool-returning getters give false and leave out alone.
class WkxRecSym : public ExpressionSym {
public:
    // with a fresh, empty member table
    explicit WkxRecSym(const String &aType);
    WkxRecSym(const String &aType, std::unique_ptr<WkxRec> aRec);
    ~WkxRecSym() override;

    // "Rec", besides what an expression accepts
    bool isA(const String &type) const override;
    // "{", the members indented four blanks past prefix, then prefix and "}"
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // a plain record of this type name over a deep copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    WkxRec *rec() const { return theRec.get(); }
    // no member has a value
    bool isEmpty() const;

    bool getBool(const String &name, bool &out) const;
    bool getInt(const String &name, int &out) const;
    bool getDouble(const String &name, double &out) const;
    bool getSize(const String &name, BigSize &out) const;
    // the rate per second
    bool getRate(const String &name, double &out) const;
    // bytes per second
    bool getBwidth(const String &name, double &out) const;
    // the unset time (-1, -1) when unset
    Time getTime(const String &name) const;
    // an unset String when unset
    String getString(const String &name) const;
    // shared with the symbol; null when unset or empty
    RndDistr *getDistr(const String &name) const;
    // the host and port of an addr member; no host and port -1 when unset
    NetAddr getNetAddr(const String &name) const;
    // appends the address of every item of an addr[] member
    bool getNetAddrs(const String &name, Array<NetAddr> &out) const;
    // the member's array; null when unset or without items
    WkxArraySym *getArraySym(const String &name) const;

protected:
    std::unique_ptr<WkxRec> theRec;
};

#endif
