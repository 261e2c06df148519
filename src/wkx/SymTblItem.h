// One declared name: its declared type, its value (if any) and where it was declared.
#ifndef TYXA_WKX_SYMTBLITEM_H
#define TYXA_WKX_SYMTBLITEM_H

#include "wkx/SynSym.h"
#include "xstd/FileLoc.h"
#include "xstd/String.h"

#include <memory>

class SynSymTbl;

class SymTblItem {
public:
    SymTblItem(const String &aTypeName, const String &aName)
        : theName(aName), theTypeName(aTypeName) {}
    SymTblItem(const SymTblItem &) = delete;
    SymTblItem &operator=(const SymTblItem &) = delete;

    // the table that holds the item; its hooks set and clear it
    SynSymTbl *owner() const { return theOwner; }
    void owner(SynSymTbl *anOwner) { theOwner = anOwner; }

    // the value, null while the name is declared but undefined
    SynSym *sym() const { return theSym.get(); }
    // replaces (and deletes) the old value
    void sym(std::unique_ptr<SynSym> aSym) { theSym = std::move(aSym); }
    std::unique_ptr<SynSym> takeSym() { return std::move(theSym); }

    const String &name() const { return theName; }
    const String &typeName() const { return theTypeName; }
    const FileLoc &loc() const { return theLoc; }
    void loc(const FileLoc &aLoc) { theLoc = aLoc; }

private:
    SynSymTbl *theOwner = nullptr;
    std::unique_ptr<SynSym> theSym;
    String theName;
    String theTypeName;
    FileLoc theLoc{String(), 1};
};

#endif
