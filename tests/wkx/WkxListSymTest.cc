/*
 * Builds WkxListSym values and checks them largely through their printed text. add() and addAll()
 * store copies, while addSym() keeps the very symbol it is given, so a symbol that has no copy can
 * enter a list through addSym() only. A refusal by addAll() is a false result, but one by add()
 * ends the process and is therefore tested as a death.
 */
#include "wkx/WkxListSym.h"

#include "wkx/NumSym.h"
#include "wkx/StringSym.h"
#include "wkx/UndefOpExprSym.h"
#include "wkx/WkxIntSym.h"
#include "wkx/WkxRecSym.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

std::string printed(const SynSym &sym, const String &prefix = "") {
    std::ostringstream os;
    // Without these settings 2.5 would not print as the expected 2.50.
    os << std::fixed << std::setprecision(2);
    sym.print(os, prefix);
    return os.str();
}

// Items keep their own types.
TEST(WkxListSym, KeepsItemTypesAndPrints) {
    WkxListSym list;
    EXPECT_TRUE(list.type() == "List");
    list.add(WkxIntSym(1));
    list.add(StringSym("a"));
    list.add(NumSym(2.5));
    ASSERT_EQ(list.count(), 3);
    EXPECT_TRUE(list.item(0)->type() == "int");
    EXPECT_TRUE(list.item(1)->type() == "string");
    EXPECT_TRUE(list.item(2)->type() == "float");
    EXPECT_EQ(printed(list), "[1,\"a\",2.50]");
    EXPECT_EQ(printed(WkxListSym()), "[]");

    // items print four blanks deeper than the list
    WkxListSym records;
    WkxRecSym rec("R");
    rec.rec()->add("int", "x", std::make_unique<WkxIntSym>(1));
    records.add(rec);
    // The prefix of two blanks grows to six for the record, where its brace closes, and to ten for
    // the member inside.
    EXPECT_EQ(printed(records, "  "), "[{\n          x = 1;\n      }]");
}

TEST(WkxListSym, IsAAndDupe) {
    WkxListSym args("Args");
    args.add(WkxIntSym(1));
    for (const char *type : {"Args", "List", "Expression"})
        EXPECT_TRUE(args.isA(type)) << type;
    for (const char *type : {"Array", "int", "Rec"}) {
        EXPECT_FALSE(args.isA(type)) << type;
        EXPECT_EQ(args.dupe(type), nullptr) << type;
    }

    // A list made as "Args" answers to that name, yet its copy is a plain "List".
    std::unique_ptr<SynSym> copy = args.dupe("Args");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->type() == "List");
    auto &list = dynamic_cast<WkxListSym &>(*copy);
    ASSERT_EQ(list.count(), 1);
    EXPECT_NE(list.item(0), args.item(0));
    args.add(WkxIntSym(2));
    EXPECT_EQ(printed(list), "[1]");
}

TEST(WkxListSym, AddSymKeepsThatSymbol) {
    WkxListSym list;
    auto one = std::make_unique<WkxIntSym>(1);
    SynSym *const raw = one.get();
    EXPECT_EQ(list.addSym(std::move(one)), 1);
    EXPECT_EQ(list.item(0), raw);
    EXPECT_EQ(list.addSym(std::make_unique<WkxIntSym>(2)), 2);
}

TEST(WkxListSym, AddAllTakesBackWhatItAddedOnRefusal) {
    WkxListSym source;
    source.add(WkxIntSym(2));
    source.addSym(std::make_unique<UndefOpExprSym>()); // has no copy
    WkxListSym list;
    list.add(WkxIntSym(1));
    // The 2 is copied first, then the item after it fails, so the 2 has to go again.
    EXPECT_FALSE(list.addAll(source));
    EXPECT_EQ(printed(list), "[1]");

    WkxListSym more;
    more.add(StringSym("b"));
    more.add(WkxIntSym(3));
    EXPECT_TRUE(list.addAll(more));
    // The source grows while it is read, so the number of items to add must be fixed beforehand:
    // three become six.
    EXPECT_TRUE(list.addAll(list)); // its own items once
    EXPECT_EQ(printed(list), "[1,\"b\",3,1,\"b\",3]");
}

TEST(WkxListSymDeath, RefusedAndMissingItems) {
    UndefOpExprSym undef;
    undef.setLoc(FileLoc("t.wkx", 4));
    WkxListSym list;
    // The location in the message is that of the refused item, not of the list.
    EXPECT_EXIT(list.add(undef), testing::ExitedWithCode(255),
                "t\\.wkx:4: cannot add `undefined' item to `List' list\n$");
    EXPECT_DEATH(list.addSym(nullptr), "assertion failed: 'item'");
}

} // namespace
