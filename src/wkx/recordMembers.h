// Helpers the workload record types share: same-class copies and typed member values.
#ifndef TYXA_WKX_RECORDMEMBERS_H
#define TYXA_WKX_RECORDMEMBERS_H

#include "wkx/SymTblItem.h"
#include "wkx/SynSym.h"
#include "wkx/WkxRecSym.h"
#include "xstd/Assert.h"
#include "xstd/String.h"
#include "xstd/cfgMessage.h"

#include <memory>
#include <ostream>

// A copy of record that keeps its class and type name, sharing its members;
// null when record cannot stand for type.
template <class Rec> std::unique_ptr<SynSym> copyRecord(const Rec &record, const String &type) {
    if (!record.isA(type))
        return nullptr;
    Assert(record.rec());
    return std::make_unique<Rec>(record.type(), record.recForCopy());
}

// The value of a member as its declared type, or null while it is unset.
template <class Sym> Sym *memberValue(const SymTblItem &member) {
    return symAs<Sym>(member.sym(), member.typeName());
}

// The record a member holds. The configuration can undefine a member whose
// default is a record; readers that need the record report that at the
// owner's location (text) and end the run.
template <class Rec>
Rec *requiredRecord(const WkxRecSym &owner, const SymTblItem &member, const char *text) {
    Rec *const record = memberValue<Rec>(member);
    if (!record) {
        cfgMessage(owner.loc()) << text;
        cfgExit();
    }
    return record;
}

#endif
