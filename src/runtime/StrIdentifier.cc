/*
 * Keeps a trie whose nodes start empty, become a leaf with their first string and split into a
 * 256-way index when a second one arrives. add numbers a string and inserts it from the root;
 * lookup follows one byte per index node and lets the leaf decide.
 */
#include "runtime/StrIdentifier.h"

#include "xstd/Assert.h"
#include "xstd/gadgets.h"

#include <array>
#include <cctype>

namespace {

// toupper is undefined for negative values other than EOF, hence the inner cast; the result is a
// valid index from 0 to 255.
unsigned char upper(const char c) {
    return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

} // namespace

// Empty (no id, no children), a leaf (a string and its id) or an index node that
// chooses a child by the upper-cased byte at theLookupPos.
class StrIdentifier::Node {
public:
    void insert(const String &str, const int id, const int pos) {
        if (!isIndex() && !theId) {
            theStr = str;
            theId = id;
            return;
        }
        if (!isIndex()) {
            // A leaf splits one position beyond its parent's. With "GET" in the root, adding "GIF"
            // makes the root an index at 0; both go to kid 'G', which splits at 1 into 'E' and
            // 'I'.
            theLookupPos = pos + 1;
            // The position itself can serve as a kid index, so it must fit the 256 slots.
            Assert(0 <= theLookupPos && theLookupPos <= 255);
            theKids = std::make_unique<std::array<std::unique_ptr<Node>, 256>>();
            const String oldStr = theStr;
            const int oldId = theId;
            theStr = String();
            theId = 0;
            insertIntoKid(oldStr, oldId);
        }
        insertIntoKid(str, id);
    }

    int lookup(const char *text, const int len) const {
        if (isIndex()) {
            if (len <= theLookupPos)
                return 0;
            const std::unique_ptr<Node> &kid = (*theKids)[upper(text[theLookupPos])];
            return kid ? kid->lookup(text, len) : 0;
        }
        // The path has checked single bytes at most, so the whole string is compared here.
        return theId && beginsCaseless(text, text + len, theStr.cstr()) ? theId : 0;
    }

private:
    bool isIndex() const { return static_cast<bool>(theKids); }

    void insertIntoKid(const String &str, const int id) {
        // a string too short for the position goes by the position itself
        const unsigned idx = theLookupPos < str.len() ? upper(str.cstr()[theLookupPos])
                                                      : static_cast<unsigned>(theLookupPos);
        std::unique_ptr<Node> &kid = (*theKids)[idx];
        if (!kid)
            kid = std::make_unique<Node>();
        kid->insert(str, id, theLookupPos);
    }

    String theStr;
    int theId = 0;
    int theLookupPos = -1;
    std::unique_ptr<std::array<std::unique_ptr<Node>, 256>> theKids;
};

// The initial element makes the first string land at index 1, equal to its id.
StrIdentifier::StrIdentifier() : theStrings(1), theRoot(std::make_unique<Node>()) {}

// Defined here because unique_ptr needs the complete Node to destroy it.
StrIdentifier::~StrIdentifier() = default;
StrIdentifier::StrIdentifier(StrIdentifier &&) noexcept = default;
StrIdentifier &StrIdentifier::operator=(StrIdentifier &&) noexcept = default;

int StrIdentifier::add(const String &str) {
    Assert(!isLocked);
    Assert(str.len() > 0);
    // a second copy would split index nodes without end
    const int known = lookup(str.cstr(), str.len());
    // A hit of another length is allowed: with "ab" known, "abc" finds it as its beginning and
    // still gets its own id.
    Assert(!known || string(known).len() != str.len());
    const int id = ++theCount;
    theStrings.push_back(str);
    theRoot->insert(str, id, -1);
    return id;
}

int StrIdentifier::lookup(const char *text, const int len) const {
    return theRoot->lookup(text, len);
}
