// The name list of a group assignment keeps its kind through copies.
#include "wkx/KnownNamesSym.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// stands for the interpreter's name nodes
class NameSym : public ExpressionSym {
public:
    explicit NameSym(const char *aName) : ExpressionSym("KnownCtxName"), theName(aName) {}
    std::ostream &print(std::ostream &os, const String &) const override { return os << theName; }
    std::unique_ptr<SynSym> dupe(const String &type) const override {
        return isA(type) ? std::make_unique<NameSym>(*this) : nullptr;
    }

private:
    String theName;
};

TEST(KnownNamesSym, TypeNames) {
    const KnownNamesSym names;
    EXPECT_EQ(names.type(), "KnownCtxName[]");
    EXPECT_EQ(names.itemType(), "KnownCtxName");
    for (const char *type : {"KnownCtxName[]", "KnownNames", "Array", "List", "Expression"})
        EXPECT_TRUE(names.isA(type)) << type;
    EXPECT_FALSE(WkxArraySym("KnownCtxName").isA("KnownNames"));
}

TEST(KnownNamesSym, CopiesStayKnownNames) {
    KnownNamesSym names;
    names.addSym(std::make_unique<NameSym>("a"));
    names.addSym(std::make_unique<NameSym>("b"));

    const std::unique_ptr<WkxArraySym> empty = names.makeEmpty("KnownCtxName");
    EXPECT_TRUE(dynamic_cast<const KnownNamesSym *>(empty.get()));
    EXPECT_EQ(empty->count(), 0);

    const std::unique_ptr<SynSym> copy = names.dupe("KnownNames");
    ASSERT_TRUE(copy);
    const auto *const copied = dynamic_cast<const KnownNamesSym *>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->count(), 2);
    EXPECT_TRUE(copied->isA("KnownNames"));
}

} // namespace
