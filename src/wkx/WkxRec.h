// The member table of a record: named, typed members in declaration order.
#ifndef TYXA_WKX_WKXREC_H
#define TYXA_WKX_WKXREC_H

#include "wkx/SymTblItem.h"
#include "wkx/SynSym.h"
#include "wkx/SynSymTbl.h"
#include "xstd/String.h"

#include <memory>

// Members have no owner context: the table keeps the base's empty hooks.
class WkxRec : public SynSymTbl {
public:
    WkxRec() = default;

    // the slot of the member a dotted key names ("a.b" walks into the record
    // held by a); null when a part of the key is missing
    std::unique_ptr<SymTblItem> *find(const String &key) override;
    // the same lookup giving the member through item
    bool find(const String &key, SymTblItem *&item);
    // the member a key names that the record's type declares, so it must exist
    SymTblItem *declared(const String &key);

    // declares a member whose value is the default (or none); its location is unset
    SymTblItem *add(const String &typeName, const String &name,
                    std::unique_ptr<SynSym> defaultValue = nullptr);

    // a deep copy: every member value converted to its own type
    std::unique_ptr<WkxRec> clone() const;
};

#endif
