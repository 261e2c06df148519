// Separated-list options: string arrays and dump flags.
#include "OptTestUtil.h"

#include "base/DumpFlagsOpt.h"
#include "base/StrArrOpt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using opttest::parse;
using opttest::reported;

namespace {

// Copies the items out as plain strings for comparison. An empty item must still be a set String,
// which is checked before its text is taken.
std::vector<std::string> items(const StrArrOpt &opt) {
    std::vector<std::string> v;
    for (int i = 0; i < opt.count(); ++i) {
        EXPECT_TRUE(opt.item(i)) << "item " << i << " is set";
        v.push_back(opt.item(i).cstr());
    }
    return v;
}

TEST(StrArrOptTest, EveryItemIncludingEmptyOnes) {
    // Each comma separates two items, so n commas give n + 1 items: "a,,b," has three commas and
    // yields "a", "", "b" and "". An empty value is therefore one empty item, not an empty list.
    // Slashes and colons do not split.
    const struct {
        const char *value;
        std::vector<std::string> items;
    } cases[] = {
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,,b,", {"a", "", "b", ""}},
        {"x,", {"x", ""}},
        {"", {""}},
        {",", {"", ""}},
        {"/etc/tyxa:/opt", {"/etc/tyxa:/opt"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        StrArrOpt opt(nullptr, "cfg_dirs <list>", "h");
        const auto r = parse(opt, "--cfg_dirs", c.value);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(items(opt), c.items);
        // Joining the items with commas restores the value exactly, empty items included.
        EXPECT_EQ(reported(opt), c.value);
    }
}

TEST(StrArrOptTest, ValuesAppendAndCopy) {
    StrArrOpt opt(nullptr, "cfg_dirs <list>", "h");
    EXPECT_EQ(reported(opt), "");
    ASSERT_TRUE(parse(opt, "--cfg_dirs", "a,b").ok);
    // A second use of the option adds to the list and does not replace it.
    ASSERT_TRUE(parse(opt, "--cfg_dirs", "c").ok);
    EXPECT_EQ(items(opt), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(reported(opt), "a,b,c");

    Array<String *> copy;
    opt.copyTo(copy);
    // copyTo() appends to the target too, so two calls give 2 * 3 = 6 pointers. Positions 2 and 5
    // point to the same String, which makes the pointers usable only as long as the option keeps
    // its strings.
    opt.copyTo(copy);
    ASSERT_EQ(copy.count(), 6);
    EXPECT_STREQ(copy[0]->cstr(), "a");
    EXPECT_STREQ(copy[5]->cstr(), "c");
    EXPECT_EQ(copy[2], copy[5]) << "the option's own strings, not copies";
}

TEST(ListOptTest, MissingValueGivesTheListMessage) {
    StrArrOpt arr(nullptr, "cfg_dirs <list>", "h");
    // A null value means that no value was given, unlike "", which is a list of one empty item.
    auto r = parse(arr, "--cfg_dirs", nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "`,'-separated list expected for the `--cfg_dirs' option; got nothing\n");

    DumpFlagsOpt dump(nullptr, "dump <list>", "h");
    r = parse(dump, "-DUMP", nullptr);
    EXPECT_FALSE(r.ok);
    // This message names the option as it was typed, -DUMP, not as it was defined.
    EXPECT_EQ(r.err, "`,'-separated list expected for the `-DUMP' option; got nothing\n");
}

TEST(DumpFlagsOptTest, ItemsChoosePartsAndKinds) {
    // In the four number columns 1 is hdr, 2 is body, 3 is both, -1 is everything and 0 is
    // nothing. An item without a part applies to req, rep and err alike; one without a kind means
    // everything. Items accumulate: "hdr,err-body" gives err 1 | 2 = 3. any() is the three parts
    // combined with or. An item naming two parts or two kinds gets one of them: "req-rep" sets req
    // alone.
    const struct {
        const char *value;
        int32_t any, req, rep, err;
    } cases[] = {
        {"req-hdr,rep", -1, 1, -1, 0}, {"hdr", 1, 1, 1, 1},
        {"body", 2, 2, 2, 2},          {"All", -1, -1, -1, -1},
        {"req", -1, -1, 0, 0},         {"rep-body", 2, 0, 2, 0},
        {"err", -1, 0, 0, -1},         {"request", -1, -1, 0, 0},
        {"reply-body", 2, 0, 2, 0},    {"req-rep", -1, -1, 0, 0},
        {"hdr-body-rep", 1, 0, 1, 0},  {"req-hdr,req-body", 3, 3, 0, 0},
        {"hdr,err-body", 3, 1, 1, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        DumpFlagsOpt opt(nullptr, "dump <list>", "h");
        const auto r = parse(opt, "--dump", c.value);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(opt.any(), c.any);
        EXPECT_EQ(opt.req(), c.req);
        EXPECT_EQ(opt.rep(), c.rep);
        EXPECT_EQ(opt.err(), c.err);
    }
}

TEST(DumpFlagsOptTest, UnknownItemsNameTheDefinedOption) {
    // Names are case-sensitive: "All" is accepted elsewhere, but "all" and "ALL" are not. Empty
    // items are errors here, though a string array takes them, so the trailing comma in "req,"
    // fails.
    const struct {
        const char *value;
        const char *item;
    } cases[] = {
        {"xyz", "xyz"}, {"all", "all"},   {"ALL", "ALL"},         {"", ""},
        {"req,", ""},   {"req,,rep", ""}, {"hdr,bogus", "bogus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        DumpFlagsOpt opt(nullptr, "dump <list>", "h");
        const auto r = parse(opt, "--DUMP", c.value);
        EXPECT_FALSE(r.ok);
        // The name comes from the definition, `dump', although --DUMP was typed.
        EXPECT_EQ(r.err, std::string("unknown flag `") + c.item + "' for the `dump' option\n");
    }
}

TEST(DumpFlagsOptTest, Reports) {
    // The report writes "req,", "rep," and "err" for the parts in use, each followed by "-hdr" for
    // 1 or "-body" for 2. Both kinds together get no suffix, so "req-hdr,req-body" reads "req,".
    // For "hdr" the pieces are "req,-hdr", "rep,-hdr" and "err-hdr".
    const struct {
        const char *value;
        const char *report;
    } cases[] = {
        {"req-hdr,err", "req,-hdrerr"}, {"req-hdr,rep", "req,-hdrrep,"},
        {"All", "req,rep,err"},         {"hdr", "req,-hdrrep,-hdrerr-hdr"},
        {"req-body", "req,-body"},      {"req-hdr,req-body", "req,"},
        {"err-body", "err-body"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        DumpFlagsOpt opt(nullptr, "dump <list>", "h");
        ASSERT_TRUE(parse(opt, "--dump", c.value).ok);
        EXPECT_EQ(reported(opt), c.report);
    }
    EXPECT_EQ(reported(DumpFlagsOpt(nullptr, "dump <list>", "h")), "<none>");
}

TEST(DumpFlagsOptTest, ResetDumpsEverythingAndCopiesRestore) {
    DumpFlagsOpt opt(nullptr, "dump <list>", "h");
    ASSERT_TRUE(parse(opt, "--dump", "req-hdr").ok);
    const DumpFlagsOpt saved = opt;
    opt.reset();
    EXPECT_EQ(opt.any(), -1);
    EXPECT_EQ(opt.req(), -1);
    EXPECT_EQ(opt.rep(), -1);
    EXPECT_EQ(opt.err(), -1);
    EXPECT_EQ(reported(opt), "req,rep,err");
    // Assignment has to overwrite the flags, not add to them, or rep would stay at -1.
    opt = saved;
    EXPECT_EQ(opt.req(), 1);
    EXPECT_EQ(opt.rep(), 0);
    EXPECT_EQ(reported(opt), "req,-hdr");
}

} // namespace
