/*
 * Checks String, whose copies share one buffer until a write, and StrIter, which splits a String
 * at a delimiter. Running through the tests is the difference between an unset String, whose
 * cstr() is null, and a set one that is merely empty: both have length 0. Many tests loop over a
 * table of cases, and sharing is observed by comparing the cstr() pointers of two Strings.
 */
#include "xstd/String.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// a String with the given bytes, which may include NULs
String bytes(const std::string &s) {
    // Starts unset and relies on append() setting the String even when s is empty. A NUL at the
    // very end of s is taken as the terminator and is not counted in the length, while inner NULs
    // are.
    String str;
    str.append(s.data(), static_cast<int>(s.size()));
    return str;
}

std::string printed(const String &s) {
    std::ostringstream os;
    os << s;
    return os.str();
}

// kAbc and kAbd differ in the last byte only, kAb is a prefix of both, and kNulC and kNulD differ
// only after a NUL, where a strcmp-style comparison would call them equal.
enum Kind { kUnset, kEmpty, kAbc, kAbd, kAb, kNulC, kNulD };

String make(const Kind k) {
    switch (k) {
    case kUnset:
        return String();
    case kEmpty:
        return String("");
    case kAbc:
        return String("abc");
    case kAbd:
        return String("abd");
    case kAb:
        return String("ab");
    case kNulC:
        // The explicit 4 is needed because a std::string built from the bare literal would stop at
        // the NUL.
        return bytes(std::string("ab\0c", 4));
    case kNulD:
        return bytes(std::string("ab\0d", 4));
    }
    // Each enumerator returns above, so this is reached just for a value outside the enumeration.
    return String();
}

struct EqualityCase {
    Kind a;
    Kind b;
    bool equal;
};

TEST(StringTest, EqualityNeedsTwoSetStringsWithTheSameBytes) {
    const EqualityCase cases[] = {
        {kUnset, kUnset, false}, {kUnset, kEmpty, false}, {kEmpty, kUnset, false},
        {kEmpty, kEmpty, true},  {kAbc, kAbc, true},      {kAbc, kAbd, false},
        {kAbc, kAb, false},      {kAb, kAbc, false},      {kNulC, kNulD, false},
        {kNulC, kNulC, true},    {kEmpty, kAbc, false},
    };
    for (const EqualityCase &c : cases) {
        const String a = make(c.a);
        const String b = make(c.b);
        EXPECT_EQ(c.equal, a == b) << c.a << " vs " << c.b;
        // Checked separately so that != stays the exact negation of ==, even for two unset
        // Strings, which are unequal.
        EXPECT_EQ(!c.equal, a != b) << c.a << " vs " << c.b;
    }
    // a String never equals a copy of an unset String either
    const String unset;
    const String copy(unset);
    EXPECT_FALSE(unset == copy);
}

TEST(StringTest, EqualityWithPlainText) {
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_FALSE(String("abc") == "ab");
    EXPECT_TRUE(String("") == "");
    EXPECT_FALSE(String() == "");
    // A String built from a null pointer is unset, yet comparing with null is still false: null
    // text equals nothing, just as an unset String does.
    EXPECT_FALSE(String() == static_cast<const char *>(nullptr));
    EXPECT_FALSE(String("") == static_cast<const char *>(nullptr));
}

// The bool conversion tells set from unset, not empty from non-empty. Length cannot replace it, as
// both states report 0.
TEST(StringTest, SetUnsetAndLength) {
    const String unset;
    EXPECT_FALSE(unset);
    EXPECT_EQ(nullptr, unset.cstr());
    EXPECT_EQ(0, unset.len());

    const String empty("");
    EXPECT_TRUE(empty);
    ASSERT_NE(nullptr, empty.cstr());
    EXPECT_EQ('\0', empty.cstr()[0]);
    EXPECT_EQ(0, empty.len());

    EXPECT_FALSE(String(static_cast<const char *>(nullptr)));
    EXPECT_EQ(5, String("hello").len());
}

TEST(StringTest, Printing) {
    EXPECT_EQ("<none>", printed(String()));
    EXPECT_EQ("", printed(String("")));
    EXPECT_EQ("abc", printed(String("abc")));
    // The output must follow the length rather than stop at the first NUL, so all four bytes
    // arrive.
    EXPECT_EQ(std::string("ab\0c", 4), printed(make(kNulC)));

    const String sum = String() + String();
    EXPECT_TRUE(sum);
    EXPECT_EQ(0, sum.len());
    EXPECT_EQ("", printed(sum));
}

TEST(StringTest, CopiesShareUntilOneWrites) {
    String a("abc");
    String b(a);
    String c;
    c = a;
    EXPECT_EQ(a.cstr(), b.cstr());
    EXPECT_EQ(a.cstr(), c.cstr());

    // The write gives b its own buffer first; the record that a and c still use must keep its
    // bytes.
    b += "def";
    EXPECT_STREQ("abcdef", b.cstr());
    EXPECT_STREQ("abc", a.cstr());
    EXPECT_STREQ("abc", c.cstr());
    EXPECT_NE(a.cstr(), b.cstr());
    // a and c still share
    EXPECT_EQ(a.cstr(), c.cstr());

    c += 'x';
    EXPECT_STREQ("abc", a.cstr());
    EXPECT_STREQ("abcx", c.cstr());
}

TEST(StringTest, AssigningTheHeldRecordChangesNothing) {
    String a("abc");
    const char *const text = a.cstr();
    String &same = a;
    // a is the sole user of its record here, so an assignment that dropped the old record before
    // taking the new one would free the text it is about to hold.
    a = same;
    EXPECT_EQ(text, a.cstr());
    String b(a);
    a = b;
    EXPECT_EQ(text, a.cstr());
    EXPECT_STREQ("abc", a.cstr());
}

TEST(StringTest, AssigningOwnTextKeepsIt) {
    String a("abcdef");
    // The source points into the buffer being replaced, so its bytes have to be copied before the
    // old record is released. Skipping 2 of "abcdef" leaves "cdef".
    a = a.cstr() + 2;
    EXPECT_STREQ("cdef", a.cstr());
}

TEST(StringTest, UnshareCopiesOnlyASharedBuffer) {
    String a("abc");
    const char *const text = a.cstr();
    a.unshare();
    EXPECT_EQ(text, a.cstr());

    // The record now has two users, so unshare() must give b a buffer of its own with equal bytes,
    // where the call on the sole user above kept the pointer.
    String b(a);
    b.unshare();
    EXPECT_NE(a.cstr(), b.cstr());
    EXPECT_TRUE(a == b);
    // with the old record back to one user, a writes in place
    a += 'd';
    EXPECT_STREQ("abcd", a.cstr());
    EXPECT_STREQ("abc", b.cstr());
}

struct AppendCase {
    const char *name;
    std::string start; // "<unset>" for an unset String
    std::string added;
    std::string expected;
};

// The size passed to append() may include a terminator. Adding the 3 bytes "ab\0" to "x" gives
// length 3, "xab", while the 3 bytes "a\0b" end in a letter, so all three count and a terminator
// is put after them.
TEST(StringTest, AppendCountsATerminatorUnlessTheBytesEndInOne) {
    const AppendCase cases[] = {
        {"text to unset", "<unset>", "ab", "ab"},
        {"text to text", "xy", "ab", "xyab"},
        {"bytes ending in NUL", "x", std::string("ab\0", 3), "xab"},
        {"nothing to unset", "<unset>", "", ""},
        {"nothing to text", "xy", "", "xy"},
        {"inner NUL kept", "", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const AppendCase &c : cases) {
        String s = c.start == "<unset>" ? String() : bytes(c.start);
        s.append(c.added.data(), static_cast<int>(c.added.size()));
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(static_cast<int>(c.expected.size()), s.len()) << c.name;
        // Built from pointer and length, because a plain C string comparison would miss whatever
        // follows an inner NUL.
        EXPECT_EQ(c.expected, std::string(s.cstr(), s.len())) << c.name;
        EXPECT_EQ('\0', s.cstr()[s.len()]) << c.name;
    }
}

TEST(StringTest, AppendOfNothingFromNullSetsTheString) {
    String s;
    // A null buffer is allowed as long as the size is 0, and the call still turns an unset String
    // into a set, empty one.
    s.append(nullptr, 0);
    EXPECT_TRUE(s);
    EXPECT_EQ(0, s.len());
}

TEST(StringTest, AppendingItself) {
    String s("ab");
    s += s;
    EXPECT_STREQ("abab", s.cstr());
    // The source lies inside the buffer that has to grow, so it must stay readable until it is
    // copied. From "abab", the 2 bytes at offset 1 are "ba", which makes "ababba".
    s.append(s.cstr() + 1, 2);
    EXPECT_STREQ("ababba", s.cstr());
}

TEST(StringTest, SumAppendsBothSides) {
    EXPECT_STREQ("abcd", (String("ab") + String("cd")).cstr());
    EXPECT_STREQ("ab", (String("ab") + String()).cstr());
    EXPECT_STREQ("cd", (String() + "cd").cstr());
}

TEST(StringTest, AppendFromNullWithBytesAborts) {
    String s("x");
    // The pattern is a regular expression, hence the escaped bars in the assertion text.
    EXPECT_DEATH(s.append(nullptr, 1), "assertion failed: 'buf \\|\\| !size'");
}

struct SliceCase {
    int beg;
    int end;
    const char *expected;
};

// Slices are half-open, from beg up to but not including end. An end past the text is cut to its
// length, so (2, 100) on 6 bytes gives the 4 bytes "cdef", and a beg equal to the length gives a
// set, empty String.
TEST(StringTest, SliceClampsTheEnd) {
    const String s("abcdef");
    const SliceCase cases[] = {
        {2, 100, "cdef"}, {0, 3, "abc"}, {0, 6, "abcdef"}, {6, 6, ""}, {6, 100, ""}, {3, 3, ""},
    };
    for (const SliceCase &c : cases) {
        const String piece = s(c.beg, c.end);
        EXPECT_TRUE(piece) << c.beg << ".." << c.end;
        EXPECT_STREQ(c.expected, piece.cstr()) << c.beg << ".." << c.end;
    }
    const String ofUnset = String()(0, 5);
    EXPECT_TRUE(ofUnset);
    EXPECT_EQ(0, ofUnset.len());
}

TEST(StringTest, SliceBeyondTheEndAborts) {
    const String s("abcdef");
    // Only the end is clamped: 100 becomes 6, and 6 - 7 leaves a length of -1. In the next call 2
    // - 4 is negative without any clamping.
    EXPECT_DEATH(s(7, 100), "src/xstd/String\\.cc:[0-9]+: assertion failed: 'len >= 0'");
    EXPECT_DEATH(s(4, 2), "assertion failed: 'len >= 0'");
}

TEST(StringTest, SearchGivesPointersIntoTheText) {
    const String s("a,b,c");
    EXPECT_EQ(s.cstr() + 1, s.chr(','));
    EXPECT_EQ(s.cstr() + 3, s.rchr(','));
    EXPECT_EQ(s.cstr() + 2, s.find("b,"));
    // The match at index 0 shows that the backward search includes the first byte.
    EXPECT_EQ(s.cstr(), s.rchr('a'));
    EXPECT_EQ(nullptr, s.chr('x'));
    EXPECT_EQ(nullptr, s.rchr('x'));
    EXPECT_EQ(nullptr, s.find("c,"));

    const String unset;
    EXPECT_EQ(nullptr, unset.chr('a'));
    EXPECT_EQ(nullptr, unset.rchr('a'));
    EXPECT_EQ(nullptr, unset.find("a"));
}

TEST(StringTest, ReserveGrowsTheSharedRecordInPlace) {
    String a("ab");
    const String b(a);
    // Unlike the appending calls, reserve() does not unshare. Both Strings see the grown record,
    // so even the const b now reports length 9, the 10 reserved bytes less the terminator.
    a.reserve(10);
    // still one record, with the old bytes kept
    EXPECT_EQ(a.cstr(), b.cstr());
    EXPECT_EQ(9, b.len());
    EXPECT_EQ(0, std::string(a.cstr(), 2).compare("ab"));

    String c;
    c.reserve(4);
    EXPECT_TRUE(c);
    EXPECT_EQ(3, c.len());

    String d("abcdef");
    // Asking for less than is already in use neither shrinks nor cuts the text.
    d.reserve(3);
    EXPECT_STREQ("abcdef", d.cstr());
}

TEST(StringTest, AllocReplacesTheBufferWithoutTouchingSharers) {
    String a("abc");
    const String b(a);
    // The size includes the terminator, so 3 gives length 2. The caller fills the buffer,
    // terminator included.
    char *const buf = a.alloc(3);
    buf[0] = 'x';
    buf[1] = 'y';
    buf[2] = '\0';
    EXPECT_STREQ("xy", a.cstr());
    EXPECT_EQ(2, a.len());
    EXPECT_STREQ("abc", b.cstr());
}

TEST(StringTest, Stream2StringTakesTheCollectedText) {
    std::ostringstream os;
    os << "x=" << 5;
    const String s = Stream2String(os);
    EXPECT_STREQ("x=5", s.cstr());
    EXPECT_EQ(3, s.len());
    EXPECT_EQ("x=5", os.str());

    const std::ostringstream empty;
    EXPECT_TRUE(Stream2String(empty));
    EXPECT_EQ(0, Stream2String(empty).len());
}

struct IterCase {
    const char *text; // null for an unset String
    std::vector<std::string> pieces;
};

// A leading delimiter or two in a row yield an empty piece, but a trailing one does not: ",a" has
// two pieces and "a," just one. Empty and unset text yield none.
TEST(StrIterTest, WalksThePiecesBetweenDelimiters) {
    const IterCase cases[] = {
        {"a,,b", {"a", "", "b"}},     {",a", {"", "a"}}, {"a,", {"a"}}, {"abc", {"abc"}},
        {"a,bc,d", {"a", "bc", "d"}}, {"", {}},          {nullptr, {}},
    };
    for (const IterCase &c : cases) {
        std::vector<std::string> got;
        // The String is a temporary that is destroyed at the end of this declaration, so the
        // iterator has to keep the text alive itself for the whole loop.
        for (StrIter i(String(c.text), ','); i; ++i) {
            const String token = i.token();
            EXPECT_TRUE(token);
            got.emplace_back(token.cstr(), token.len());
        }
        EXPECT_EQ(c.pieces, got) << (c.text ? c.text : "<unset>");
    }
}

} // namespace
