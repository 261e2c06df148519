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
#include "wkx/WkxNetAddrSym.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string printed(const SynSym &sym, const String &prefix = "") {
    std::ostringstream os;
    os << std::fixed << std::setprecision(2);
    sym.print(os, prefix);
    return os.str();
}

// also for locations without a file name, which never compare equal
std::string locText(const FileLoc &loc) {
    std::ostringstream os;
    // A null name becomes (none), so two locations without a file still give equal text when their
    // lines agree.
    os << (loc.name() ? loc.name().cstr() : "(none)") << ':' << loc.line();
    return os.str();
}

// A null host with port -1 makes the address that the tests treat as unset; a real host with port
// -1 is an address without a port.
std::unique_ptr<WkxNetAddrSym> addr(const char *host, int port) {
    auto sym = std::make_unique<WkxNetAddrSym>();
    sym->setVal(NetAddr(host, port));
    return sym;
}

// One member of every kind the getters read, declared as a record type would.
class WkxRecSymTest : public testing::Test {
protected:
    // The two-argument add() declares a name and type but no value, so a test starts with every
    // member unset until it calls set() or setAll().
    WkxRecSymTest() : rec("Sample") {
        rec.rec()->add("bool", "flag");
        rec.rec()->add("int", "count");
        rec.rec()->add("float", "ratio");
        rec.rec()->add("size", "capacity");
        rec.rec()->add("rate", "req_rate");
        rec.rec()->add("bwidth", "bandwidth");
        rec.rec()->add("time", "timeout");
        rec.rec()->add("string", "kind");
        rec.rec()->add("time_distr", "think");
        rec.rec()->add("addr", "peer");
        rec.rec()->add("addr[]", "hosts");
        rec.rec()->add("int[]", "ports");
    }

    // ASSERT_TRUE needs a function returning void and leaves only this helper. A misspelled name
    // is recorded as a failure before the null member is used, but the calling test goes on.
    void set(const char *name, std::unique_ptr<SynSym> value) {
        SymTblItem *member = nullptr;
        ASSERT_TRUE(rec.rec()->find(name, member));
        // The item takes over the symbol, so the caller's pointer is empty afterwards.
        member->sym(std::move(value));
    }

    // Gives all twelve declared members a value of their declared type. The numbers are chosen to
    // be told apart from the unset results, such as null or -1.
    void setAll() {
        set("flag", std::make_unique<BoolSym>(true));
        set("count", std::make_unique<WkxIntSym>(42));
        set("ratio", std::make_unique<NumSym>(0.25));
        set("capacity", std::make_unique<SizeSym>(BigSize(3, 5)));
        set("req_rate", std::make_unique<RateSym>(10, Time(5, 0)));
        set("bandwidth", std::make_unique<BwidthSym>(1024.0));
        set("timeout", std::make_unique<TimeSym>(90, 500));
        set("kind", std::make_unique<StringSym>("origin"));
        set("think", std::make_unique<DistrSym>("time_distr", &theDistr));
        set("peer", addr("10.0.0.1", 8080));
        auto hosts = std::make_unique<WkxArraySym>("addr");
        // The temporary address dies at the end of this statement, so the array has to hold its
        // own copy for the later reads to work.
        hosts->add(*addr("10.0.0.2", 80));
        hosts->add(*addr("proxy.lab", -1));
        set("hosts", std::move(hosts));
        auto ports = std::make_unique<WkxArraySym>("int");
        ports->add(WkxIntSym(80));
        set("ports", std::move(ports));
    }

    // Declared before rec and therefore destroyed after it, because the symbol stored under
    // "think" keeps a pointer to this object.
    ConstDistr theDistr{nullptr, 2.0};
    WkxRecSym rec;
};

TEST_F(WkxRecSymTest, SetMembersReadBack) {
    setAll();
    bool flag = false;
    int count = 0;
    double ratio = 0, rate = 0, bwidth = 0;
    BigSize capacity;
    EXPECT_TRUE(rec.getBool("flag", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(rec.getInt("count", count));
    EXPECT_EQ(count, 42);
    EXPECT_TRUE(rec.getDouble("ratio", ratio));
    EXPECT_EQ(ratio, 0.25);
    EXPECT_TRUE(rec.getSize("capacity", capacity));
    EXPECT_EQ(capacity.cnt(), 3);
    EXPECT_EQ(capacity.rest(), 5);
    EXPECT_TRUE(rec.getRate("req_rate", rate));
    EXPECT_DOUBLE_EQ(rate, 2.0); // 10 per 5 seconds
    EXPECT_TRUE(rec.getBwidth("bandwidth", bwidth));
    EXPECT_EQ(bwidth, 1024.0);
    EXPECT_EQ(rec.getTime("timeout"), Time(90, 500));
    EXPECT_TRUE(rec.getString("kind") == "origin");
    // Pointer equality shows that the getter hands out the very distribution that was stored, not
    // a copy.
    EXPECT_EQ(rec.getDistr("think"), &theDistr);

    const NetAddr peer = rec.getNetAddr("peer");
    EXPECT_TRUE(peer.host() == "10.0.0.1");
    EXPECT_EQ(peer.port(), 8080);

    Array<NetAddr> hosts;
    hosts.append(NetAddr("kept", 1)); // the getter appends
    ASSERT_TRUE(rec.getNetAddrs("hosts", hosts));
    // One address was there before and two came from the member, which puts the new ones at
    // indexes 1 and 2.
    ASSERT_EQ(hosts.count(), 3);
    EXPECT_TRUE(hosts[1].host() == "10.0.0.2");
    EXPECT_EQ(hosts[1].port(), 80);
    EXPECT_TRUE(hosts[2].host() == "proxy.lab");
    EXPECT_EQ(hosts[2].port(), -1);

    WkxArraySym *const ports = rec.getArraySym("ports");
    // The fatal form stops the test before a null pointer is dereferenced below.
    ASSERT_TRUE(ports);
    EXPECT_EQ(ports->count(), 1);
}

TEST_F(WkxRecSymTest, UnsetMembersReadAsUnset) {
    // The starting values differ from false and zero, so a getter that cleared its out-argument
    // before finding the member unset would be caught below.
    bool flag = true;
    int count = 7;
    double ratio = 7, rate = 7, bwidth = 7;
    BigSize capacity(7);
    EXPECT_FALSE(rec.getBool("flag", flag));
    EXPECT_FALSE(rec.getInt("count", count));
    EXPECT_FALSE(rec.getDouble("ratio", ratio));
    EXPECT_FALSE(rec.getSize("capacity", capacity));
    EXPECT_FALSE(rec.getRate("req_rate", rate));
    EXPECT_FALSE(rec.getBwidth("bandwidth", bwidth));
    // out-arguments untouched
    EXPECT_TRUE(flag);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(ratio, 7);
    EXPECT_EQ(rate, 7);
    EXPECT_EQ(bwidth, 7);
    EXPECT_EQ(capacity.rest(), 7);

    // Getters that return their result have no success flag, so unset shows in the value: Time(-1,
    // -1), a null string, a null pointer, or an address with null host and port -1.
    EXPECT_EQ(rec.getTime("timeout"), Time(-1, -1));
    EXPECT_FALSE(rec.getString("kind")); // unset, not empty
    EXPECT_EQ(rec.getDistr("think"), nullptr);
    const NetAddr peer = rec.getNetAddr("peer");
    EXPECT_FALSE(peer.host());
    EXPECT_EQ(peer.port(), -1);
    Array<NetAddr> hosts;
    EXPECT_FALSE(rec.getNetAddrs("hosts", hosts));
    EXPECT_EQ(hosts.count(), 0);
    EXPECT_EQ(rec.getArraySym("ports"), nullptr);
}

// A member can hold a symbol and still read as unset when that symbol carries nothing: a null
// distribution, an array without items, or an address with neither host nor port.
TEST_F(WkxRecSymTest, EmptyValuesReadAsUnset) {
    set("think", std::make_unique<DistrSym>("time_distr", nullptr)); // int 0 converted
    set("ports", std::make_unique<WkxArraySym>("int"));
    set("peer", addr(nullptr, -1));
    EXPECT_EQ(rec.getDistr("think"), nullptr);
    EXPECT_EQ(rec.getArraySym("ports"), nullptr);
    const NetAddr peer = rec.getNetAddr("peer");
    EXPECT_FALSE(peer.host());
    EXPECT_EQ(peer.port(), -1);
}

using WkxRecSymDeathTest = WkxRecSymTest;

TEST_F(WkxRecSymDeathTest, UndeclaredMemberIsProgrammingError) {
    int count = 0;
    EXPECT_DEATH(rec.getInt("cuont", count), "WkxRec\\.cc:[0-9]+: assertion failed: 'isDeclared'");
    EXPECT_DEATH(rec.getString("kind.x"), "assertion failed");
    // a getter for another type than the declared one
    set("kind", std::make_unique<StringSym>("origin"));
    EXPECT_DEATH(rec.getInt("kind", count), "assertion failed: 'value'");
}

// With a null table, reading a member and duplicating both stop on an assertion, while isEmpty()
// must still answer true.
TEST(WkxRecSymDeath, RecordWithoutTable) {
    const WkxRecSym rec("Sample", nullptr);
    int count = 0;
    EXPECT_DEATH(rec.getInt("count", count), "assertion failed: 'rec'");
    EXPECT_DEATH(rec.dupe("Sample"), "assertion failed: 'theRec'");
    EXPECT_TRUE(rec.isEmpty());
}

TEST_F(WkxRecSymTest, DefaultsAndEmptiness) {
    // Declared members do not count; only values make a record non-empty.
    EXPECT_TRUE(rec.isEmpty());
    WkxRecSym withDefault("Agent");
    withDefault.rec()->add("Socket", "socket", std::make_unique<WkxRecSym>("Socket"));
    withDefault.rec()->add("string", "kind");
    // One default value is enough, even though the nested Socket record has no members of its own.
    EXPECT_FALSE(withDefault.isEmpty());

    SymTblItem *socket = nullptr;
    ASSERT_TRUE(withDefault.rec()->find("socket", socket));
    ASSERT_TRUE(socket->sym());
    EXPECT_TRUE(socket->sym()->isA("Socket"));
    EXPECT_FALSE(socket->loc().name()); // declared members have no location
    EXPECT_EQ(socket->owner(), nullptr);
}

TEST(WkxRecSym, IsA) {
    const WkxRecSym rec("Robot");
    for (const char *type : {"Robot", "Rec", "Expression"})
        EXPECT_TRUE(rec.isA(type)) << type;
    // The match is on the whole name and is case-sensitive, and an empty name matches nothing.
    for (const char *type : {"Agent", "List", "", "robot"})
        EXPECT_FALSE(rec.isA(type)) << type;
}

// Keys walk nested records one dot at a time.
TEST(WkxRec, FindDottedKeys) {
    WkxRec top;
    top.add("int", "a", std::make_unique<WkxIntSym>(1));
    top.add("int", "b");
    // Nested records are filled from the inside out, because each pointer is null once it has been
    // moved into its parent.
    auto inner = std::make_unique<WkxRecSym>("Inner");
    inner->rec()->add("time", "x");
    auto innermost = std::make_unique<WkxRecSym>("Innermost");
    innermost->rec()->add("int", "y");
    inner->rec()->add("Innermost", "m", std::move(innermost));
    top.add("Inner", "n", std::move(inner));
    // Declared as a record but given no value, so there is nothing for "unset.x" to descend into.
    top.add("Inner", "unset");
    top.add("int", "a"); // a second "a": the first wins

    struct Case {
        const char *key;
        const char *found; // the member's name, or null
        const char *type;
    };
    // For "n.m.y" the search goes from n to its record, then to m, then to y. "n.y" fails because
    // y is one level further down and lookup does not search deeper by itself; "a.b" fails because
    // an int has no members.
    const std::vector<Case> cases = {
        {"a", "a", "int"},         {"b", "b", "int"},        {"n", "n", "Inner"},
        {"n.x", "x", "time"},      {"n.m.y", "y", "int"},    {"n.y", nullptr, ""},
        {"a.b", nullptr, ""},      {"b.x", nullptr, ""},     {"unset.x", nullptr, ""},
        {"zz", nullptr, ""},       {"", nullptr, ""},        {"n.", nullptr, ""},
        {"n.m", "m", "Innermost"}, {"n.m.y.z", nullptr, ""},
    };
    for (const Case &c : cases) {
        SymTblItem *item = nullptr;
        EXPECT_EQ(top.find(c.key, item), c.found != nullptr) << c.key;
        // After a failed lookup the item is left unexamined; only the return value counts.
        if (!c.found)
            continue;
        ASSERT_TRUE(item) << c.key;
        EXPECT_TRUE(item->name() == c.found) << c.key;
        EXPECT_TRUE(item->typeName() == c.type) << c.key;
    }
    SymTblItem *first = nullptr;
    ASSERT_TRUE(top.find("a", first));
    // Both entries named "a" have the same type, so only the address can tell that the one at
    // index 0 was found.
    EXPECT_EQ(first, top.value(0).get());
}

TEST(WkxRec, CloneIsIndependent) {
    WkxRec orig;
    // The returned pointer is used again after further add() calls, so items must not move when
    // the table grows.
    SymTblItem *const a = orig.add("int", "a", std::make_unique<WkxIntSym>(1));
    a->loc(FileLoc("t.wkx", 4));
    orig.add("string", "s");
    auto inner = std::make_unique<WkxRecSym>("Inner");
    inner->rec()->add("int", "x", std::make_unique<WkxIntSym>(5));
    orig.add("Inner", "n", std::move(inner));

    const std::unique_ptr<WkxRec> copy = orig.clone();
    ASSERT_EQ(copy->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(copy->key(i) == orig.key(i));
        EXPECT_TRUE(copy->value(i)->typeName() == orig.value(i)->typeName());
        EXPECT_EQ(locText(copy->value(i)->loc()), locText(orig.value(i)->loc()));
    }
    // An unset member stays unset in the copy instead of gaining a default.
    EXPECT_EQ(copy->value(1)->sym(), nullptr);

    // changing the original reaches neither the copy nor its nested record
    a->sym(std::make_unique<WkxIntSym>(2));
    SymTblItem *x = nullptr;
    ASSERT_TRUE(orig.find("n.x", x));
    x->sym(std::make_unique<WkxIntSym>(6));
    std::ostringstream os;
    copy->print(os, "");
    // The values are still 1 and 5, not 2 and 6. A bare table prints without the outer braces that
    // a record symbol adds.
    EXPECT_EQ(os.str(), "a = 1;\ns = undef();\nn = {\n    x = 5;\n};\n");
}

TEST(WkxRecSym, DupeCopiesDeeply) {
    WkxRecSym robot("Robot");
    robot.rec()->add("int", "a", std::make_unique<WkxIntSym>(1));
    robot.setLoc(FileLoc("t.wkx", 2));

    // dupe() accepts the record's own type name or one of its base names and returns a full copy
    // for each.
    for (const char *type : {"Robot", "Rec", "Expression"}) {
        std::unique_ptr<SynSym> copy = robot.dupe(type);
        ASSERT_TRUE(copy) << type;
        EXPECT_TRUE(copy->type() == "Robot") << type; // keeps its own type name
        EXPECT_EQ(printed(*copy), printed(robot));
    }
    // Asking for an unrelated type gives null rather than an assertion, so callers have to check
    // the result.
    EXPECT_EQ(robot.dupe("Server"), nullptr);
    EXPECT_EQ(robot.dupe("int"), nullptr);

    std::unique_ptr<SynSym> copy = robot.clone("Robot");
    EXPECT_TRUE(copy->loc() == robot.loc());
    SymTblItem *a = nullptr;
    ASSERT_TRUE(robot.rec()->find("a", a));
    a->sym(std::make_unique<WkxIntSym>(9));
    // The original now holds 9; the 1 shows that the copy has its own table.
    EXPECT_EQ(printed(*copy), "{\n    a = 1;\n}");
}

// Members print in declaration order, nested records four blanks deeper.
TEST(WkxRecSym, Print) {
    WkxRecSym rec("Sample");
    rec.rec()->add("int", "a", std::make_unique<WkxIntSym>(1));
    rec.rec()->add("int", "b");
    EXPECT_EQ(printed(rec), "{\n    a = 1;\n    b = undef();\n}");

    auto inner = std::make_unique<WkxRecSym>("Inner");
    inner->rec()->add("float", "f", std::make_unique<NumSym>(0.5));
    auto ports = std::make_unique<WkxArraySym>("int");
    ports->add(WkxIntSym(80));
    ports->add(WkxIntSym(81));
    inner->rec()->add("int[]", "ports", std::move(ports));
    rec.rec()->add("Inner", "n", std::move(inner));
    rec.rec()->add("string", "s", std::make_unique<StringSym>("x y"));

    // Two array items without stated shares split evenly, 50% each. The closing brace has no
    // newline after it, so a nested record can be followed directly by its semicolon.
    const std::string expected = "{\n"
                                 "    a = 1;\n"
                                 "    b = undef();\n"
                                 "    n = {\n"
                                 "        f = 0.50;\n"
                                 "        ports = [80:50.00%,81:50.00%];\n"
                                 "    };\n"
                                 "    s = \"x y\";\n"
                                 "}";
    EXPECT_EQ(printed(rec), expected);
    // under a prefix the closing brace lines up with the opening line
    EXPECT_EQ(printed(WkxRecSym("Empty"), "  "), "{\n  }");
}

} // namespace
