/*
 * Checks the SynSym base through a small numeric subclass, and TokenSym as a symbol that prints
 * its spelling. Conversion runs in layers: dupe makes the converted object or gives null, clone
 * adds the source's location to what dupe made, and canCast says whether a conversion exists. cast
 * converts nothing: it hands back the same object, or ends the process when the type does not fit.
 * Equality goes through the printed text, so symbols of different types can be equal.
 */
#include "wkx/SynSym.h"
#include "wkx/TokenSym.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A number that converts to "float" as well as being an "int".
class NumSym : public SynSym {
public:
    // The unnamed namespace keeps this class apart from the NumSym of wkx/NumSym.h that the array
    // tests use.
    NumSym(const String &aType, int aValue) : SynSym(aType), theValue(aValue) {}

    std::ostream &print(std::ostream &os, const String &) const override { return os << theValue; }

    // The copy gets the asked type name and the same value; null stands for "no such conversion",
    // which clone passes on and canCast reports as false.
    std::unique_ptr<SynSym> dupe(const String &type) const override {
        if (isA(type) || type == "float")
            return std::make_unique<NumSym>(type, theValue);
        return nullptr;
    }

private:
    int theValue;
};

std::string printed(const SynSym &sym) {
    std::ostringstream os;
    sym.print(os, "    ");
    return os.str();
}

} // namespace

TEST(SynSymTest, IsAComparesNonEmptyTypeNames) {
    struct Case {
        const char *symType;
        const char *asked;
        bool expected;
    } cases[] = {
        {"int", "int", true}, {"int", "float", false}, {"int", "", false},
        {"", "", false},      {"int", "Int", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SynSym(c.symType).isA(c.asked), c.expected) << c.symType << " ? " << c.asked;
    EXPECT_FALSE(SynSym("int").isA(String()));
}

TEST(SynSymTest, BasePrintsTypeAndCannotBeCopied) {
    const SynSym sym("Robot");
    EXPECT_EQ(printed(sym), "<something Robot-ish>");
    EXPECT_EQ(sym.dupe("Robot"), nullptr);
    EXPECT_EQ(sym.clone("Robot"), nullptr);
    EXPECT_TRUE(sym.canCast("Robot")); // isA alone is enough
    EXPECT_FALSE(sym.canCast("Server"));
}

TEST(SynSymTest, CloneConvertsAndKeepsTheLocation) {
    NumSym num("int", 7);
    num.setLoc(FileLoc("cfg.wkx", 12));

    const std::unique_ptr<SynSym> copy = num.clone("float");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type(), "float");
    EXPECT_EQ(copy->loc(), FileLoc("cfg.wkx", 12));
    EXPECT_EQ(printed(*copy), "7");
    EXPECT_NE(copy.get(), &num);
    EXPECT_EQ(num.type(), "int"); // the source is never changed

    EXPECT_FALSE(num.dupe("float")->hasLoc()); // only clone carries the location
    EXPECT_EQ(num.clone("string"), nullptr);
    EXPECT_TRUE(num.canCast("float"));
    EXPECT_FALSE(num.canCast("string"));
}

TEST(SynSymTest, LocationNeedsAFileName) {
    SynSym sym("int");
    EXPECT_FALSE(sym.hasLoc());
    // A line number without a file name does not count as a location.
    sym.setLoc(FileLoc("", 3));
    EXPECT_FALSE(sym.hasLoc());
    sym.setLoc(FileLoc("a.wkx", 3));
    EXPECT_TRUE(sym.hasLoc());
}

TEST(SynSymTest, EqualComparesPrintedFormsOnly) {
    EXPECT_TRUE(NumSym("int", 5).equal(NumSym("float", 5)));
    EXPECT_FALSE(NumSym("int", 5).equal(NumSym("int", 6)));
    // Type (Token against int) and token id play no part; both print "5".
    EXPECT_TRUE(TokenSym("5", 3).equal(NumSym("int", 5)));
}

TEST(SynSymTest, CastGivesTheSymbolItself) {
    NumSym num("int", 1);
    EXPECT_EQ(&num.cast("int"), &num);
    const SynSym &constNum = num;
    EXPECT_EQ(&constNum.cast("int"), &num);
}

TEST(SynSymDeathTest, CastToAnotherTypeIsAnInternalError) {
    const NumSym num("int", 1);
    // The pattern is a regular expression, hence the escaped dot and question mark; the line
    // number is left open so that edits to SynSym.cc do not break the test.
    EXPECT_DEATH(num.cast("string"),
                 "^src/wkx/SynSym\\.cc:[0-9]+: incompatible symbol types: int \\? string\n");
}

TEST(TokenSymTest, PrintsItsSpellingAndIsNeverCopied) {
    TokenSym token("kind", 2);
    EXPECT_EQ(token.type(), "Token");
    EXPECT_TRUE(token.isA("Token"));
    EXPECT_EQ(token.spelling(), "kind");
    EXPECT_EQ(token.id(), 2);
    EXPECT_EQ(printed(token), "kind");
    EXPECT_EQ(token.dupe("Token"), nullptr);
}
