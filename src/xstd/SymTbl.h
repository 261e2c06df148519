// Table of values found by name: linear lookup, the first entry of a name wins.
#ifndef TYXA_XSTD_SYMTBL_H
#define TYXA_XSTD_SYMTBL_H

#include "xstd/Array.h"
#include "xstd/String.h"

#include <memory>
#include <utility>

// Entries stay in the order of addition. The table owns its keys, not what
// the values point to: subclasses delete those in their own destructors.
template <class Value> class SymTbl {
public:
    struct Entry {
        std::unique_ptr<String> key;
        Value value{};
    };

    SymTbl() = default;
    SymTbl(const SymTbl &) = delete;
    SymTbl &operator=(const SymTbl &) = delete;
    virtual ~SymTbl();

    // the value slot of the first entry whose key equals key, or null
    virtual Value *find(const String &key);

    // appends an entry with a copy of the name; gives its index
    int add(const String &name, Value value);

    int count() const { return theEntries.count(); }
    const String &key(int idx) const { return *theEntries[idx].key; }
    Value &value(int idx) { return theEntries[idx].value; }
    const Value &value(int idx) const { return theEntries[idx].value; }

protected:
    // called with the index of an entry after it is added
    virtual void added(int) {}
    // called with the index of an entry before it is removed
    virtual void removed(int) {}

    Array<Entry> theEntries;
};

template <class Value> SymTbl<Value>::~SymTbl() {
    while (!theEntries.empty())
        theEntries.pop(); // frees the key
}

template <class Value> Value *SymTbl<Value>::find(const String &key) {
    for (int i = 0; i < theEntries.count(); ++i) {
        if (*theEntries[i].key == key)
            return &theEntries[i].value;
    }
    return nullptr;
}

template <class Value> int SymTbl<Value>::add(const String &name, Value value) {
    theEntries.append(Entry{std::make_unique<String>(name), std::move(value)});
    const int idx = theEntries.count() - 1;
    added(idx);
    return idx;
}

#endif
