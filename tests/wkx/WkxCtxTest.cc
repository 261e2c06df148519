#include "wkx/WkxCtx.h"

#include "wkx/WkxIntSym.h"
#include "wkx/WkxRecSym.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// adds an int item to a table
SymTblItem &declare(SynSymTbl &tbl, const char *name, const int value) {
    auto item = std::make_unique<SymTblItem>("int", name);
    item->sym(std::make_unique<WkxIntSym>(value));
    SymTblItem &added = *item;
    tbl.addItem(std::move(item));
    return added;
}

// the value of the item that key finds, or -1 when none
int found(WkxCtx &ctx, const char *key) {
    std::unique_ptr<SymTblItem> *const slot = ctx.find(key);
    if (!slot)
        return -1;
    return dynamic_cast<const WkxIntSym &>(*(*slot)->sym()).value();
}

// root: x = 1, y = 2, R = { x = 10; n = { z = 30; }; }; the block of R: x = 100, w = 4
class WkxCtxTest : public testing::Test {
protected:
    void SetUp() override {
        declare(root, "x", 1);
        declare(root, "y", 2);
        auto record = std::make_unique<WkxRecSym>("T");
        auto nested = std::make_unique<WkxRecSym>("N");
        nested->rec()->add("int", "z", std::make_unique<WkxIntSym>(30));
        record->rec()->add("int", "x", std::make_unique<WkxIntSym>(10));
        record->rec()->add("N", "n", std::move(nested));
        auto item = std::make_unique<SymTblItem>("T", "R");
        item->sym(std::move(record));
        root.addItem(std::move(item));
        declare(block, "x", 100);
        declare(block, "w", 4);
    }

    WkxCtx root{"", nullptr};
    WkxCtx block{"R", &root};
};

TEST_F(WkxCtxTest, FindsInTheOrderOfTheLanguage) {
    const struct {
        bool inBlock; // else from the root
        const char *key;
        int value;
    } cases[] = {
        {false, "x", 1},
        {false, "R.x", 10},
        {false, "R.n.z", 30},
        {false, "R.q", -1},
        {false, "x.y", -1}, // x is no record
        {false, "w", -1},
        // inside the block of R, R's members come before local items
        {true, "x", 10},
        {true, "n.z", 30},
        {true, "w", 4},
        {true, "y", 2},
        {true, "R.x", 10},
        {true, "q", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(found(c.inBlock ? block : root, c.key), c.value) << c.key;
}

TEST_F(WkxCtxTest, OwnsItsItemsButNotRecordMembers) {
    EXPECT_EQ((*root.find("x"))->owner(), &root);
    EXPECT_EQ((*block.find("w"))->owner(), &block);
    EXPECT_EQ((*root.find("R.x"))->owner(), nullptr);
}

TEST_F(WkxCtxTest, PrintsItsNameBeforeItsItems) {
    std::ostringstream named;
    block.print(named, "  ");
    EXPECT_EQ(named.str(), "  R:\n  x = 100;\n  w = 4;\n");
    std::ostringstream unnamed;
    WkxCtx anonymous("", &root);
    declare(anonymous, "v", 5);
    anonymous.print(unnamed, "");
    EXPECT_EQ(unnamed.str(), "v = 5;\n");
}

} // namespace
