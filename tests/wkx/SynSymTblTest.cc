/*
 * Checks that a symbol table prints its items in the order they were added, finds the first of
 * several equal names, and deletes items together with their values. TextSym is the value used: it
 * shows the prefix it was given and raises a static count when destroyed. Tests that read the
 * count reset it first and let an inner block end, so the owner is gone before the check.
 */
#include "wkx/SynSymTbl.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Prints its text (after the prefix, to show the prefix is passed on) and counts deletions.
class TextSym : public SynSym {
public:
    explicit TextSym(const char *aText) : SynSym("text"), theText(aText) {}
    ~TextSym() override { ++TheDeleted; }

    std::ostream &print(std::ostream &os, const String &prefix) const override {
        return os << '<' << prefix << theText << '>';
    }

    static int TheDeleted;

private:
    // Points at the caller's text without copying it, so the text must outlive the symbol; the
    // tests pass string literals.
    const char *theText;
};

int TextSym::TheDeleted = 0;

// A null text leaves the item without a value, which the table prints as undef().
std::unique_ptr<SymTblItem> item(const char *type, const char *name, const char *text) {
    auto result = std::make_unique<SymTblItem>(type, name);
    if (text)
        result->sym(std::make_unique<TextSym>(text));
    return result;
}

} // namespace

TEST(SymTblItemTest, StartsUndeclaredAtLineOne) {
    SymTblItem it("int", "x");
    EXPECT_EQ(it.name(), "x");
    EXPECT_EQ(it.typeName(), "int");
    EXPECT_EQ(it.sym(), nullptr);
    EXPECT_EQ(it.owner(), nullptr);
    EXPECT_FALSE(it.loc().name());
    EXPECT_EQ(it.loc().line(), 1);
}

TEST(SymTblItemTest, OwnsItsValue) {
    TextSym::TheDeleted = 0;
    {
        SymTblItem it("text", "x");
        it.sym(std::make_unique<TextSym>("a"));
        it.sym(std::make_unique<TextSym>("b"));
        EXPECT_EQ(TextSym::TheDeleted, 1); // the replaced value
    }
    // "a" went when it was replaced, "b" with its item.
    EXPECT_EQ(TextSym::TheDeleted, 2);
}

TEST(SynSymTblTest, PrintsOneLinePerItemInOrder) {
    SynSymTbl tbl;
    tbl.addItem(item("text", "b", "2"));
    tbl.addItem(item("int", "a", nullptr));
    tbl.addItem(item("text", "c", "3"));

    std::ostringstream os;
    tbl.print(os, "  ");
    EXPECT_EQ(os.str(), "  b = <  2>;\n  a = undef();\n  c = <  3>;\n");
}

TEST(SynSymTblTest, FindGivesTheFirstOfEqualNames) {
    SynSymTbl tbl;
    tbl.addItem(item("text", "x", "first"));
    tbl.addItem(item("text", "x", "second"));

    // Yields the table's own slot, so ownership stays with the table.
    std::unique_ptr<SymTblItem> *const slot = tbl.find("x");
    ASSERT_NE(slot, nullptr);
    std::ostringstream os;
    (*slot)->sym()->print(os, "");
    EXPECT_EQ(os.str(), "<first>");
    EXPECT_EQ(tbl.find("y"), nullptr);
}

TEST(SynSymTblTest, DeletesItsItemsWithTheirValues) {
    TextSym::TheDeleted = 0;
    {
        SynSymTbl tbl;
        tbl.addItem(item("text", "a", "1"));
        tbl.addItem(item("int", "b", nullptr));
        tbl.addItem(item("text", "c", "3"));
    }
    // Three items but two values: "b" has none to count.
    EXPECT_EQ(TextSym::TheDeleted, 2);
}
