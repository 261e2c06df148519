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
// Copies share the member table until one of them asks for it to write.
class WkxRecSym : public ExpressionSym {
public:
    // with a fresh, empty member table
    explicit WkxRecSym(const String &aType);
    WkxRecSym(const String &aType, std::shared_ptr<WkxRec> aRec);
    ~WkxRecSym() override;

    // "Rec", besides what an expression accepts
    bool isA(const String &type) const override;
    // "{", the members indented four blanks past prefix, then prefix and "}"
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // a plain record of this type name sharing the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    const WkxRec *rec() const { return theRec.get(); }
    // the member table for writing: a table shared with copies is copied first
    WkxRec *rec();
    // the member table for a copy: shared, unless members were handed out
    std::shared_ptr<WkxRec> recForCopy() const;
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
    // for readers that hand members out to callers who may change them: the
    // table stops being shared, and later copies get copies of it
    WkxRec *ownedRec() const;

    mutable std::shared_ptr<WkxRec> theRec;

private:
    WkxRec *unshared() const;
    bool arrayWarningDue() const;

    mutable bool theMembersHandedOut = false;
};

#endif
