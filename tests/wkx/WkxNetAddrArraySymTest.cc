// The addr[] value: expansion from range text and the folded compact print.
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrRange.h"
#include "wkx/WkxNetAddrSym.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Fixed notation with two decimals, so that a share of 0.5 prints as 50.00%.
static std::string Printed(const SynSym &sym) {
    std::ostringstream os;
    os.precision(2);
    os.setf(std::ios::fixed, std::ios::floatfield);
    sym.print(os, "");
    return os.str();
}

// A fatal assertion cannot be used in a function that returns a value, hence EXPECT. Texts passed
// here must be expandable, because callers use the result without testing it.
static std::unique_ptr<WkxNetAddrArraySym> Expanded(const char *text) {
    WkxNetAddrRange range;
    EXPECT_TRUE(range.parse(text)) << text;
    std::unique_ptr<WkxNetAddrArraySym> arr = range.toArraySym();
    EXPECT_TRUE(arr) << text;
    return arr;
}

// an array of the items' texts, each read as one range of one address
static std::unique_ptr<WkxNetAddrArraySym> Items(const std::vector<const char *> &texts) {
    auto arr = std::make_unique<WkxNetAddrArraySym>();
    for (const char *text : texts) {
        std::unique_ptr<WkxNetAddrArraySym> one = Expanded(text);
        EXPECT_EQ(one->count(), 1) << text;
        arr->add(*one->item(0));
    }
    return arr;
}

TEST(WkxNetAddrArraySymTest, RangeExpandsToAddrItems) {
    // The interface, port and bits are common to the range, so each of the three addresses carries
    // them; only the last host number changes.
    const auto arr = Expanded("eth0::10.0.0.1-3:80/24");
    EXPECT_EQ(arr->type(), "addr[]");
    ASSERT_EQ(arr->count(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto *const item = dynamic_cast<const WkxNetAddrSym *>(arr->item(i));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->ifName(), "eth0");
        // Starts at a value other than the expected one, so that a call that leaves it alone fails
        // the check below.
        int bits = -1;
        EXPECT_TRUE(item->subnet(bits));
        EXPECT_EQ(bits, 24);
        EXPECT_EQ(item->val().port(), 80);
        EXPECT_EQ(item->val().host(), i == 0 ? "10.0.0.1" : i == 1 ? "10.0.0.2" : "10.0.0.3");
    }
    EXPECT_EQ(Printed(*arr->item(2)), "'eth0::10.0.0.3:80/24'");
    // and back to the same text
    EXPECT_EQ(Printed(*arr), "['eth0::10.0.0.1-3:80/24']");
}

TEST(WkxNetAddrArraySymTest, RangeExpandsToNetAddrs) {
    WkxNetAddrRange range;
    ASSERT_TRUE(range.parse("10.0.0.1:8080-8082"));
    Array<NetAddr> addrs;
    ASSERT_TRUE(range.toAddrs(addrs));
    ASSERT_EQ(addrs.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(addrs[i].host(), "10.0.0.1");
        EXPECT_EQ(addrs[i].port(), 8080 + i);
    }

    WkxNetAddrRange names;
    ASSERT_TRUE(names.parse("h[1-2].lab"));
    // Counts the calls and also tells the first from the second, so both the order and the number
    // of visits are checked.
    int visits = 0;
    ASSERT_TRUE(names.forEach([&visits](const NetAddr &addr) {
        EXPECT_EQ(addr.host(), visits ? "h2.lab" : "h1.lab");
        EXPECT_EQ(addr.port(), -1);
        ++visits;
    }));
    EXPECT_EQ(visits, 2);
}

TEST(WkxNetAddrArraySymTest, ImagesThatAreNoAddressesAreRefused) {
    // parse() checks the notation only: an empty or non-numeric port or an empty host passes there
    // and fails once an image has to become an address. The target array must then hold nothing.
    for (const char *text : {"10.0.0.1-2:", "10.0.0.1:x", ":80-81"}) {
        SCOPED_TRACE(text);
        WkxNetAddrRange range;
        ASSERT_TRUE(range.parse(text));
        Array<NetAddr> addrs;
        EXPECT_FALSE(range.toAddrs(addrs));
        EXPECT_EQ(addrs.count(), 0);
        EXPECT_FALSE(range.toArraySym());
        // still fine as plain text
        Array<String> strs;
        EXPECT_TRUE(range.toStrings(strs));
    }
    WkxNetAddrRange tooLarge;
    // 17 * 256 * 256 = 1114112 addresses, above the expansion limit of 1000000.
    ASSERT_TRUE(tooLarge.parse("10.0-16.0-255.0-255"));
    EXPECT_FALSE(tooLarge.toArraySym());
}

TEST(WkxNetAddrArraySymTest, EqualSharesFoldIntoRanges) {
    const struct {
        std::vector<const char *> items;
        const char *printed;
    } cases[] = {
        {{"10.0.0.1", "10.0.0.2"}, "['10.0.0.1-2']"},
        {{"10.0.0.1", "10.0.0.3"}, "['10.0.0.1','10.0.0.3']"},
        {{"10.0.0.3", "10.0.0.2", "10.0.0.1"}, "['10.0.0.1-3']"},
        {{"10.0.1.1", "10.0.2.1", "10.0.3.1", "10.0.5.7:8080"}, "['10.0.1-3.1','10.0.5.7:8080']"},
        // duplicates never merge
        {{"10.0.0.1", "10.0.0.1"}, "['10.0.0.1','10.0.0.1']"},
        {{"eth0::10.0.0.1", "10.0.0.2"}, "['eth0::10.0.0.1','10.0.0.2']"},
        {{"h1.lab", "h2.lab"}, "['h1.lab','h2.lab']"},
        {{}, "[]"},
    };
    for (const auto &c : cases) {
        const auto arr = Items(c.items);
        EXPECT_EQ(Printed(*arr), c.printed);
    }
}

// the folded text is kept between prints; changes must show in the next one
TEST(WkxNetAddrArraySymTest, PrintFollowsChangesAfterAPrint) {
    const auto arr = Items({"10.0.0.1", "10.0.0.2"});
    EXPECT_EQ(Printed(*arr), "['10.0.0.1-2']");
    // The kept text covers two addresses at this point; if it were not dropped, it would hide the
    // third.
    arr->add(*Expanded("10.0.0.3")->item(0));
    EXPECT_EQ(Printed(*arr), "['10.0.0.1-3']");
    // Item 0 takes half and the two without a share of their own split the rest, 25% each. The
    // shares are now unequal, so nothing folds.
    arr->setProb(0, 0.5);
    EXPECT_EQ(Printed(*arr), "['10.0.0.1':50.00%,'10.0.0.2':25.00%,'10.0.0.3':25.00%]");
    // -1 takes the explicit share back; the three are equal again and fold.
    arr->setProb(0, -1);
    EXPECT_EQ(Printed(*arr), "['10.0.0.1-3']");
    std::unique_ptr<SynSym> copy = arr->clone("addr[]");
    ASSERT_TRUE(copy);
    EXPECT_EQ(Printed(*copy), "['10.0.0.1-3']");
}

TEST(WkxNetAddrArraySymTest, FoldingPassesRunAsWritten) {
    // the passes do not minimise: the last pair is skipped by the emptied anchor
    EXPECT_EQ(Printed(*Expanded("10.0.0-1.1-2:80-81")),
              "['10.0.0.1-2:80-81','10.0.1.1:80-81','10.0.1.2:80-81']");
    // These 2 * 250 = 500 addresses do come back as the one range they were expanded from, while
    // the eight above end as three texts.
    EXPECT_EQ(Printed(*Expanded("10.0.1-2.1-250:80")), "['10.0.1-2.1-250:80']");
}

TEST(WkxNetAddrArraySymTest, ItemsWithoutHostPrintAsTheyAre) {
    auto arr = Items({"10.0.0.1"});
    WkxNetAddrSym portOnly;
    portOnly.setVal(NetAddr(String(), 80));
    arr->add(portOnly);
    arr->add(*Items({"10.0.0.2"})->item(0));
    EXPECT_EQ(Printed(*arr), "['10.0.0.1','*:80','10.0.0.2']");
}

TEST(WkxNetAddrArraySymTest, UnequalSharesPrintAsAnyArray) {
    auto arr = Items({"10.0.0.1", "10.0.0.2"});
    // Item 1 has no share of its own and gets the remaining 0.7, so setting 0.7 explicitly changes
    // nothing in the print.
    arr->setProb(0, 0.3);
    EXPECT_EQ(Printed(*arr), "['10.0.0.1':30.00%,'10.0.0.2':70.00%]");
    arr->setProb(1, 0.7);
    EXPECT_EQ(Printed(*arr), "['10.0.0.1':30.00%,'10.0.0.2':70.00%]");
    // equal shares given explicitly still fold
    arr->setProb(0, 0.5);
    arr->setProb(1, 0.5);
    EXPECT_EQ(Printed(*arr), "['10.0.0.1-2']");
}

TEST(WkxNetAddrArraySymTest, CopiesStayAddressArrays) {
    const auto arr = Expanded("10.0.0.1-2");
    std::unique_ptr<SynSym> copy = arr->clone("addr[]");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(dynamic_cast<WkxNetAddrArraySym *>(copy.get()));
    EXPECT_EQ(Printed(*copy), "['10.0.0.1-2']");
    // makeEmpty() takes the item type, clone() the array type with its brackets.
    EXPECT_TRUE(dynamic_cast<WkxNetAddrArraySym *>(arr->makeEmpty("addr").get()));

    // addresses are no items of another type: a Content[] member must not take them
    for (const char *itemType : {"Content", "int", "string", "Robot"}) {
        SCOPED_TRACE(itemType);
        EXPECT_FALSE(arr->clone(String(itemType) + "[]"));
        // For another item type makeEmpty() still gives an array, just not one of addresses, where
        // clone() gives null.
        const std::unique_ptr<WkxArraySym> empty = arr->makeEmpty(itemType);
        EXPECT_FALSE(dynamic_cast<WkxNetAddrArraySym *>(empty.get()));
        EXPECT_EQ(empty->type(), String(itemType) + "[]");
    }
}

// Brackets do not print, nor the dash of a one-value run: an item whose text
// would not read back as itself prints as it stands.
TEST(WkxNetAddrArraySymTest, ItemsThatCannotReadBackPrintAsTheyAre) {
    const struct {
        std::vector<const char *> hosts;
        const char *printed;
    } cases[] = {
        {{"x.[5]-3", "10.0.0.1"}, "['x.[5]-3','10.0.0.1']"},
        {{"x.[5]-3", "10.0.0.1", "10.0.0.2"}, "['x.[5]-3','10.0.0.1-2']"},
        // brackets that read back fold as the notation prints them
        {{"h[1]", "h[2]"}, "['h1','h2']"},
        // a one-value run would print without its dash: .10-2
        {{".10-10-2", ".11-10-2"}, "['.10-10-2','.11-10-2']"},
        {{"my-host", "10.0.0.1"}, "['my-host','10.0.0.1']"},
    };
    for (const auto &c : cases) {
        WkxNetAddrArraySym arr;
        for (const char *host : c.hosts) {
            WkxNetAddrSym addr;
            // The host is set directly, since parsing would take the brackets as notation; -1
            // stands for no port.
            addr.setVal(NetAddr(host, -1));
            arr.add(addr);
        }
        EXPECT_EQ(Printed(arr), c.printed);
    }
}

TEST(WkxNetAddrArraySymTest, ToRangeReadsAnItem) {
    const auto arr = Expanded("eth0::10.0.0.7:80/24");
    WkxNetAddrRange range;
    // The interface and the bits are kept apart from the image, which is only host and port.
    WkxNetAddrArraySym::toRange(*arr->item(0), range);
    EXPECT_EQ(range.ifName(), "eth0");
    EXPECT_EQ(range.subnet(), 24);
    EXPECT_EQ(range.image(), "10.0.0.7:80");
}
