/*
 * Checks that StrIdentifier numbers its strings from 1 in the order they are added, and that a
 * lookup gives the number of the string a text begins with, ignoring letter case, or 0 if there is
 * none. Strings are added first; once the identifier is locked, it accepts no more. The last test
 * applies this to the field tables of request and reply headers, where the order of registration
 * fixes each field's number.
 */
#include "runtime/StrIdentifier.h"
#include "runtime/HttpFieldTbl.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/ReqHttpHdr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The length is passed along, so an empty text is looked up as zero bytes.
int lookup(const StrIdentifier &ids, const std::string &text) {
    return ids.lookup(text.data(), static_cast<int>(text.size()));
}

TEST(StrIdentifierTest, FindsTheStringThatBeginsATextInAnyCase) {
    StrIdentifier ids;
    const char *const names[] = {"Date:",   "Content-Length:",   "Cache-Control:", "Connection:",
                                 "Pragma:", "Proxy-Connection:", "X-Xact:",        "X-Rem-World:"};
    int expected = 0;
    for (const char *name : names)
        EXPECT_EQ(++expected, ids.add(name));
    EXPECT_EQ(8, ids.count());

    // The colon is part of the string: a blank before it, or a text that ends without it, is no
    // match. Whatever follows the colon is ignored. Texts that share only a beginning, such as
    // "Content-Type:" with "Content-Length:", give 0, not the nearest string.
    const struct {
        const char *text;
        int id;
    } cases[] = {
        {"Date: Sun", 1},
        {"date:", 1},
        {"CONTENT-LENGTH: 5", 2},
        {"cache-control: no-cache", 3},
        {"connection: close", 4},
        {"proxy-connection: close", 6},
        {"x-xact: 1", 7},
        // near misses
        {"Content-Length : 5", 0},
        {"Content-Type: text/html", 0},
        {"Connectio", 0},
        {"Dat", 0},
        {"Cache-Control", 0},
        {"", 0},
        {"\xff\xfe\xfd:", 0},
        {"C\x80", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.id, lookup(ids, c.text)) << c.text;
}

// bytes above 0x7f choose children like any other byte
TEST(StrIdentifierTest, HighBytesAreKeysToo) {
    StrIdentifier ids;
    // The first two strings differ only in their third byte, e9 against e8, so the lookup has to
    // branch on a high byte. Case is ignored for the letter between them, and e7 leads nowhere.
    EXPECT_EQ(1, ids.add("\xe9t\xe9:"));
    EXPECT_EQ(2, ids.add("\xe9t\xe8:"));
    EXPECT_EQ(3, ids.add("Abc:"));
    EXPECT_EQ(1, lookup(ids, "\xe9T\xe9: x"));
    EXPECT_EQ(2, lookup(ids, "\xe9t\xe8:"));
    EXPECT_EQ(0, lookup(ids, "\xe9t\xe7:"));
    EXPECT_EQ(3, lookup(ids, "aBC: x"));
}

TEST(StrIdentifierTest, RegistrationIsGuarded) {
    StrIdentifier ids;
    ids.add("Date:");
    // "DATE:" counts as a duplicate of "Date:" because case is ignored. The failing add runs in a
    // child process, so ids here still holds one string and can be locked next.
    EXPECT_DEATH(ids.add("DATE:"), "assertion failed");
    ids.lock();
    EXPECT_DEATH(ids.add("Host:"), "assertion failed: '!isLocked'");
}

// Ids 1 to 10 are the same in both tables; 11 to 13 are each class's own.
TEST(StrIdentifierTest, TheFieldTablesNumberTheirFields) {
    ReqHttpHdr::Configure();
    RepHttpHdr::Configure();
    const char *const common[] = {"Date:",       "Content-Length:", "Cache-Control:",
                                  "Connection:", "Pragma:",         "Proxy-Connection:",
                                  "X-Xact:",     "X-Rem-World:",    "X-Phase-Sync-Pos:",
                                  "X-Target:"};
    for (int id = 1; id <= 10; ++id) {
        // Ids start at 1 and the array at 0, hence id - 1. Reordering the registrations in either
        // class would break this match.
        EXPECT_STREQ(common[id - 1], TheReqFields->names().string(id).cstr()) << id;
        EXPECT_STREQ(common[id - 1], TheRepFields->names().string(id).cstr()) << id;
    }
    const char *const req[] = {"Host:", "If-Modified-Since:", "X-Loc-World:"};
    const char *const rep[] = {"Location:", "Last-Modified:", "Expires:"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(req[i], TheReqFields->names().string(11 + i).cstr());
        EXPECT_STREQ(rep[i], TheRepFields->names().string(11 + i).cstr());
    }
    // Ten common fields and three of its own make 13, so an extra field at the end of either table
    // is noticed too.
    EXPECT_EQ(13, TheReqFields->names().count());
    EXPECT_EQ(13, TheRepFields->names().count());
}

} // namespace
