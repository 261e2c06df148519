/*
 * Checks SymTbl, a table that maps String keys to values, keeps its entries in the order of
 * addition and allows a name more than once. Lookup follows String equality, so an unset key can
 * be stored but not found by name, and it returns a pointer to the stored value or null.
 */
#include "xstd/SymTbl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the hook calls a table makes.
class LoggedTbl : public SymTbl<int> {
public:
    std::vector<int> addedIdxs;

protected:
    // The expected value ties this class to tables filled with 10, 20, 30 and so on, by index.
    void added(int idx) override {
        addedIdxs.push_back(idx);
        // the entry is complete when the hook runs
        EXPECT_EQ(value(idx), 10 * (idx + 1));
    }
};

// Adding a known name makes a further entry instead of replacing the old one. The second "alpha"
// raises the count to 3 and is reached by index, while find() keeps returning the value 1.
TEST(SymTblTest, FindGivesTheFirstEntryOfAName) {
    SymTbl<int> tbl;
    tbl.add(String("alpha"), 1);
    tbl.add(String("beta"), 2);
    tbl.add(String("alpha"), 3);
    ASSERT_NE(tbl.find(String("alpha")), nullptr);
    EXPECT_EQ(*tbl.find(String("alpha")), 1);
    EXPECT_EQ(*tbl.find(String("beta")), 2);
    EXPECT_EQ(tbl.find(String("gamma")), nullptr);
    EXPECT_EQ(tbl.find(String("alph")), nullptr);
    EXPECT_EQ(tbl.count(), 3);
    EXPECT_TRUE(tbl.key(2) == String("alpha"));
}

TEST(SymTblTest, FindMatchesAsStringEqualityDoes) {
    struct Case {
        const char *key;    // null: unset
        const char *lookup; // null: unset
        bool found;
    };
    const Case cases[] = {
        {"a", "a", true},          {"", "", true}, // two set empty strings are equal
        {nullptr, nullptr, false},                 // an unset string equals nothing
        {nullptr, "", false},      {"", nullptr, false}, {"a", "A", false},
    };
    for (const Case &c : cases) {
        SymTbl<int> tbl;
        tbl.add(c.key ? String(c.key) : String(), 7);
        const String lookup = c.lookup ? String(c.lookup) : String();
        EXPECT_EQ(tbl.find(lookup) != nullptr, c.found)
            << (c.key ? c.key : "<unset>") << " / " << (c.lookup ? c.lookup : "<unset>");
    }
}

TEST(SymTblTest, FindGivesTheValueSlot) {
    SymTbl<int> tbl;
    tbl.add(String("x"), 1);
    *tbl.find(String("x")) = 5;
    EXPECT_EQ(tbl.value(0), 5);
}

TEST(SymTblTest, AddedHookGetsTheNewIndex) {
    LoggedTbl tbl;
    EXPECT_EQ(tbl.add(String("a"), 10), 0);
    EXPECT_EQ(tbl.add(String("b"), 20), 1);
    EXPECT_EQ(tbl.addedIdxs, (std::vector<int>{0, 1}));
}

TEST(SymTblTest, ManyEntriesKeepTheirKeys) {
    SymTbl<int> tbl;
    std::vector<String> names;
    for (int i = 0; i < 40; ++i) { // across two regrowths of the entries
        names.push_back(String(std::to_string(i).c_str()));
        tbl.add(names.back(), i);
    }
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(tbl.find(names[i]), nullptr) << i;
        EXPECT_EQ(*tbl.find(names[i]), i);
    }
}

TEST(SymTblTest, DestructionLeavesPointedToValuesToTheOwner) {
    std::vector<std::unique_ptr<int>> owned;
    {
        // The inner block ends the table's life before the owners', so the later reads would touch
        // freed memory if the table deleted its pointers.
        SymTbl<int *> tbl;
        for (int i = 0; i < 3; ++i) {
            owned.push_back(std::make_unique<int>(i));
            tbl.add(String("v"), owned.back().get());
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*owned[i], i); // still alive; a sanitizer build reports any early delete
}

} // namespace
