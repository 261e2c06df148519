#include "wkx/WkxRecSym.h"

#include "wkx/BoolSym.h"
#include "wkx/BwidthSym.h"
#include "wkx/DistrSym.h"
#include "wkx/NumSym.h"
#include "wkx/RateSym.h"
#include "wkx/SizeSym.h"
#include "wkx/StringSym.h"
#include "wkx/TimeSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxIntSym.h"
#include "xstd/Assert.h"

#include <ostream>

namespace {

// The value of a declared member as its declared type, or null while unset.
// Assignments convert to the declared type, so a value that is no valueKind
// (the getter's class) is a programming error.
template <class Value>
Value *memberValue(WkxRec *rec, const String &name, const char *const valueKind) {
    Assert(rec);
    SymTblItem *const member = rec->declared(name);
    if (!member->sym())
        return nullptr;
    SynSym &declared = member->sym()->cast(member->typeName());
    Value *const value = declared.isA(valueKind) ? &symAs<Value>(declared, valueKind) : nullptr;
    Assert(value);
    return value;
}

} // namespace

WkxRecSym::WkxRecSym(const String &aType) : WkxRecSym(aType, std::make_unique<WkxRec>()) {}

// The table is shared with the caller, not copied. print() and isEmpty() accept a null table,
// while dupe() and the getters assert that there is one.
WkxRecSym::WkxRecSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : ExpressionSym(aType), theRec(std::move(aRec)) {}

WkxRecSym::~WkxRecSym() = default;

bool WkxRecSym::isA(const String &type) const {
    return type == "Rec" || ExpressionSym::isA(type);
}

std::ostream &WkxRecSym::print(std::ostream &os, const String &prefix) const {
    // every copy warns about the shares of its own arrays, as copies that
    // shared nothing did
    if (theRec && theRec.use_count() > 1 && arrayWarningDue())
        unshared();
    os << '{' << std::endl;
    if (theRec)
        theRec->print(os, prefix + "    ");
    return os << prefix << '}';
}

// at any depth: records and arrays inside copies are shared too
bool WkxRecSym::arrayWarningDue() const {
    if (!theRec)
        return false;
    for (int i = 0; i < theRec->count(); ++i) {
        const SynSym *const value = theRec->value(i)->sym();
        if (!value)
            continue;
        if (value->isA("Rec") && symAs<WkxRecSym>(*value, "Rec").arrayWarningDue())
            return true;
        if (!value->isA("Array"))
            continue;
        const WkxArraySym &array = symAs<WkxArraySym>(*value, "Array");
        if (array.warningDue())
            return true;
        // addresses, the longest arrays, hold no arrays
        if (array.itemType() == "addr")
            continue;
        for (int k = 0; k < array.count(); ++k) {
            const SynSym *const item = array.item(k);
            if (item->isA("Rec") && symAs<WkxRecSym>(*item, "Rec").arrayWarningDue())
                return true;
        }
    }
    return false;
}

std::unique_ptr<SynSym> WkxRecSym::dupe(const String &type) const {
    if (!isA(type))
        return nullptr;
    Assert(theRec);
    // The requested type only decides whether a copy is given. The copy keeps this record's own
    // type name, even when the caller asked for "Rec".
    return std::make_unique<WkxRecSym>(this->type(), recForCopy());
}

// On a non-const symbol this overload is chosen even for plain reading, and then a shared table is
// cloned without need.
WkxRec *WkxRecSym::rec() {
    return unshared();
}

// With two symbols on one table the count is 2. The first to write clones the table and gives up
// its share, which leaves the other as sole holder, free to write in place. Pointers taken from
// the shared table earlier still lead into the old one. The method can be const because theRec is
// mutable.
WkxRec *WkxRecSym::unshared() const {
    if (theRec && theRec.use_count() > 1)
        theRec = theRec->clone();
    return theRec.get();
}

// A pointer handed out earlier can change this table without passing through unshared(), so a copy
// that shared it would change as well.
std::shared_ptr<WkxRec> WkxRecSym::recForCopy() const {
    if (theMembersHandedOut && theRec)
        return theRec->clone();
    return theRec;
}

WkxRec *WkxRecSym::ownedRec() const {
    theMembersHandedOut = true;
    return unshared();
}

// Values count here, not declarations: a table of five declared but unset members is empty.
bool WkxRecSym::isEmpty() const {
    if (!theRec)
        return true;
    for (int i = 0; i < theRec->count(); ++i) {
        if (theRec->value(i)->sym())
            return false;
    }
    return true;
}

bool WkxRecSym::getBool(const String &name, bool &out) const {
    const BoolSym *const value = memberValue<BoolSym>(theRec.get(), name, "Bool");
    if (value)
        out = value->value();
    return value != nullptr;
}

bool WkxRecSym::getInt(const String &name, int &out) const {
    const WkxIntSym *const value = memberValue<WkxIntSym>(theRec.get(), name, "Int");
    if (value)
        out = value->value();
    return value != nullptr;
}

bool WkxRecSym::getDouble(const String &name, double &out) const {
    const NumSym *const value = memberValue<NumSym>(theRec.get(), name, "Num");
    if (value)
        out = value->value();
    return value != nullptr;
}

bool WkxRecSym::getSize(const String &name, BigSize &out) const {
    const SizeSym *const value = memberValue<SizeSym>(theRec.get(), name, "Size");
    if (value)
        out = value->value();
    return value != nullptr;
}

bool WkxRecSym::getRate(const String &name, double &out) const {
    const RateSym *const value = memberValue<RateSym>(theRec.get(), name, "Rate");
    if (value)
        out = value->perSec();
    return value != nullptr;
}

bool WkxRecSym::getBwidth(const String &name, double &out) const {
    const BwidthSym *const value = memberValue<BwidthSym>(theRec.get(), name, "Bwidth");
    if (value)
        out = value->value();
    return value != nullptr;
}

Time WkxRecSym::getTime(const String &name) const {
    const TimeSym *const value = memberValue<TimeSym>(theRec.get(), name, "Time");
    return value ? value->value() : Time();
}

String WkxRecSym::getString(const String &name) const {
    const StringSym *const value = memberValue<StringSym>(theRec.get(), name, "String");
    return value ? value->value() : String();
}

RndDistr *WkxRecSym::getDistr(const String &name) const {
    const DistrSym *const value = memberValue<DistrSym>(theRec.get(), name, "Distr");
    return value ? value->distr() : nullptr;
}

NetAddr WkxRecSym::getNetAddr(const String &name) const {
    // The kind asked for is "NetAddr", but the value is viewed as an ExpressionSym, since that
    // class is enough to call netAddr().
    const ExpressionSym *const value = memberValue<ExpressionSym>(theRec.get(), name, "NetAddr");
    return value ? value->netAddr() : NetAddr();
}

bool WkxRecSym::getNetAddrs(const String &name, Array<NetAddr> &out) const {
    const WkxArraySym *const addrs = memberValue<WkxArraySym>(theRec.get(), name, "Array");
    if (!addrs)
        return false;
    for (int i = 0; i < addrs->count(); ++i)
        // items of addr[] members are addresses whatever the array's class
        out.append(symAs<ExpressionSym>(*addrs->item(i), "Expression").netAddr());
    return true;
}

// The caller gets an array it may change, so the lookup must run on the detached table. Found in
// the shared one, the array would belong to the other copies too.
WkxArraySym *WkxRecSym::getArraySym(const String &name) const {
    WkxArraySym *const array = memberValue<WkxArraySym>(ownedRec(), name, "Array");
    return array && array->count() > 0 ? array : nullptr;
}
