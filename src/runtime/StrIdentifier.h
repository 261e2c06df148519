// Maps registered strings to ids 1, 2, 3, ... and finds the one that begins a text,
// ignoring case, through a trie on upper-cased bytes.
#ifndef TYXA_RUNTIME_STRIDENTIFIER_H
#define TYXA_RUNTIME_STRIDENTIFIER_H

#include "xstd/String.h"

#include <memory>
#include <vector>

class StrIdentifier {
public:
    StrIdentifier();
    ~StrIdentifier();
    StrIdentifier(StrIdentifier &&) noexcept;
    StrIdentifier &operator=(StrIdentifier &&) noexcept;

    // the new string's id; no string may be registered twice
    int add(const String &str);
    // the id of the registered string that begins [text, text + len), ignoring case, or 0
    int lookup(const char *text, int len) const;

    int count() const { return theCount; }
    // the registered string of an id from 1 to count()
    const String &string(int id) const { return theStrings[id]; }

    void lock() { isLocked = true; }

private:
    class Node;

    std::vector<String> theStrings; // by id; slot 0 unused
    std::unique_ptr<Node> theRoot;
    int theCount = 0;
    bool isLocked = false;
};

#endif
