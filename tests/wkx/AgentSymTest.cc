// What robots and servers derive from their records: request timing, name
// tables, origins, and the content kinds a server offers.
#include "RecordTestUtil.h"

#include "wkx/DistrSym.h"
#include "wkx/RateSym.h"
#include "xstd/ConstDistr.h"
#include "xstd/TblDistr.h"
#include "xstd/UnifDistr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The tests compare this object's address to tell whether a robot hands back the configured
// distribution itself. It is also a convenient non-null start value for output pointers.
ConstDistr TheThink(2);

// The position in this list is the index that the names tables use, so the order of the arguments
// matters.
Array<String> knownNames(const std::vector<const char *> &names) {
    Array<String> known;
    for (const char *name : names)
        known.append(name);
    return known;
}

// index -> weight of a names table
std::map<int, double> weights(const RndDistr &distr) {
    // The cast to a reference throws if the distribution is not a table, which fails the test.
    // Every bin is copied, even one of zero weight, so a name that should have no bin can't hide
    // here.
    const auto &table = dynamic_cast<const TblDistr &>(distr);
    std::map<int, double> w;
    for (int i = 0; i < table.binCount(); ++i)
        w[static_cast<int>(table.bin(i).minBound().value())] = table.bin(i).weight();
    return w;
}

// The result says whether the robot has any request timing, and the distribution says how requests
// are spaced. The two are separate: a rate of 0 gives true with no distribution, while no setting
// at all gives false.
struct TimingCase {
    const char *title;
    bool withRate;
    double rate; // per second
    bool withDistr;
    bool result;
    const char *distr; // "none", "configured" or "exp"
    double mean;       // of an exp distribution
};

TEST(RobotSymTest, RequestTimingComesFromTheRateOrTheDistribution) {
    // A rate becomes an exponential distribution whose mean is the time between requests, so 10
    // per second gives 1 / 10 = 0.1.
    const std::vector<TimingCase> cases = {
        {"neither", false, 0, false, false, "none", 0},
        {"a rate that sends nothing", true, 0, false, true, "none", 0},
        {"a negative rate", true, -1, false, true, "none", 0},
        {"ten per second", true, 10, false, true, "exp", 0.1},
        {"an inter-arrival distribution", false, 0, true, true, "configured", 0},
    };
    for (const TimingCase &c : cases) {
        SCOPED_TRACE(c.title);
        RobotSym robot;
        if (c.withRate)
            setMember(robot, "req_rate", std::make_unique<RateSym>(c.rate));
        if (c.withDistr)
            setMember(robot, "req_inter_arrival",
                      std::make_unique<DistrSym>("time_distr", &TheThink));
        // Starting from a non-null pointer shows that the call itself clears it in the "none"
        // cases, even when it returns false.
        RndDistr *distr = &TheThink;
        EXPECT_EQ(c.result, robot.reqInterArrival(distr));
        if (!std::strcmp(c.distr, "none")) {
            EXPECT_FALSE(distr);
        } else if (!std::strcmp(c.distr, "configured")) {
            // The configured distribution must come back as the same object, not as a copy, hence
            // the comparison of addresses.
            EXPECT_EQ(&TheThink, distr);
        } else {
            ASSERT_TRUE(distr);
            EXPECT_STREQ("exp", distr->pdfName());
            EXPECT_DOUBLE_EQ(c.mean, distr->mean());
        }
    }
}

// Each robot made from a rate gets a distribution of its own, drawing from one
// generator; it stays valid after the record is gone.
TEST(RobotSymTest, RateDistributionsOutliveTheirRecordAndShareAGenerator) {
    // These are declared outside the block so that they can be used after the robot is destroyed
    // at its end.
    RndDistr *first = nullptr;
    RndDistr *second = nullptr;
    {
        RobotSym robot;
        setMember(robot, "req_rate", std::make_unique<RateSym>(4.0));
        ASSERT_TRUE(robot.reqInterArrival(first));
        ASSERT_TRUE(robot.reqInterArrival(second));
    }
    ASSERT_TRUE(first && second);
    // Two calls on the same robot must not return one cached object, although both distributions
    // draw from the same generator.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->gen(), second->gen());
    // Drawing a trial here uses the distribution and its generator after the record is gone, so
    // neither may live inside the record.
    EXPECT_GT(first->trial(), 0);
}

TEST(AgentSymTest, NamesTablesMapItemsToTheIndexOfTheKnownName) {
    struct NamesCase {
        const char *title;
        std::vector<std::pair<std::string, double>> items;
        std::map<int, double> weights; // empty: no table
    };
    // The known names are b, a, c, giving indexes 0, 1 and 2. A weight of -1 means unset, and
    // unset items share what is left: with a at 0.3, b gets 0.7. When a name repeats, its earlier
    // weight is dropped and the rest is not scaled up, so a at 0.5 and b at 0.3 add up to 0.8. A
    // zero weight makes no bin, but the other names keep their indexes.
    const std::vector<NamesCase> cases = {
        {"equal shares", {{"a", -1}, {"b", -1}}, {{0, 0.5}, {1, 0.5}}},
        {"the known order decides", {{"a", 0.3}, {"b", -1}}, {{0, 0.7}, {1, 0.3}}},
        {"a later item of a name wins", {{"a", 0.2}, {"b", 0.3}, {"a", 0.5}}, {{0, 0.3}, {1, 0.5}}},
        {"a name without weight leaves a gap",
         {{"a", 0.5}, {"c", 0.5}, {"b", 0}},
         {{1, 0.5}, {2, 0.5}}},
        {"no weight at all", {{"a", 0}}, {}},
    };
    for (const NamesCase &c : cases) {
        SCOPED_TRACE(c.title);
        RobotSym robot;
        setMember(robot, "kind", std::make_unique<StringSym>("client"));
        setMember(robot, "req_types", stringArray(c.items));
        const std::unique_ptr<RndDistr> distr = robot.reqTypes(knownNames({"b", "a", "c"}));
        // An empty expectation means no table at all, so the checks below, which would dereference
        // the null pointer, are skipped.
        if (c.weights.empty()) {
            EXPECT_FALSE(distr);
            continue;
        }
        ASSERT_TRUE(distr);
        EXPECT_EQ(c.weights, weights(*distr));
        // The table's name joins the agent's kind and the member's name, which is why the kind is
        // set before the table is asked for.
        EXPECT_STREQ("client-req_types", dynamic_cast<TblDistr &>(*distr).name().cstr());
    }
}

TEST(AgentSymTest, NamesTablesNeedTheMember) {
    ServerSym server;
    // Without the member there is no table, rather than one with equal shares for all known names.
    EXPECT_FALSE(server.repTypes(knownNames({"Basic", "302 Found"})));
    setMember(server, "rep_types", stringArray({{"302 Found", -1}}));
    const std::unique_ptr<RndDistr> distr = server.repTypes(knownNames({"Basic", "302 Found"}));
    ASSERT_TRUE(distr);
    // The single item takes the whole weight at index 1, its place in the known list, though it is
    // item 0 in the record.
    EXPECT_EQ((std::map<int, double>{{1, 1.0}}), weights(*distr));
}

TEST(RobotSymTest, OriginsComeWithASelectorNamedAfterTheKind) {
    RobotSym robot;
    Array<NetAddr> addrs;
    std::unique_ptr<RndDistr> selector;
    // A robot without origins is refused, and the selector must stay null.
    EXPECT_FALSE(robot.originsSelector(addrs, selector));
    EXPECT_FALSE(selector);

    setMember(robot, "kind", std::make_unique<StringSym>("cl"));
    auto origins = addrArray({"10.0.0.1:80", "10.0.0.2:80", "10.0.0.3:80"});
    // Fixing the first share at 0.5 leaves the other two unset, so they split the rest: 0.25 each.
    origins->setProb(0, 0.5);
    setMember(robot, "origins", std::move(origins));
    ASSERT_TRUE(robot.originsSelector(addrs, selector));
    ASSERT_EQ(3, addrs.count());
    EXPECT_EQ("10.0.0.3:80", addrText(addrs[2]));
    ASSERT_TRUE(selector);
    EXPECT_STREQ("cl-origins", dynamic_cast<TblDistr &>(*selector).name().cstr());
    EXPECT_EQ((std::map<int, double>{{0, 0.5}, {1, 0.25}, {2, 0.25}}), weights(*selector));
}

// Content kinds of a server: their names and the probabilities the reader gets.
std::string kindsText(const Array<ContentSym *> &kinds, const Array<double> &probs) {
    std::ostringstream os;
    // Two fixed decimals keep the expected texts free of rounding noise. When the reader gives no
    // probabilities, nothing follows the bar, as in "img html |".
    os << std::fixed << std::setprecision(2);
    for (int i = 0; i < kinds.count(); ++i)
        os << (i ? " " : "") << kinds[i]->kind();
    os << " |";
    for (int i = 0; i < probs.count(); ++i)
        os << ' ' << probs[i];
    return os.str();
}

std::unique_ptr<WkxArraySym>
contentArray(const std::vector<std::pair<std::string, double>> &items) {
    auto array = std::make_unique<WkxArraySym>();
    for (const auto &item : items) {
        ContentSym content;
        setMember(content, "kind", std::make_unique<StringSym>(item.first.c_str()));
        // The second value of an item is its share of the array, and a negative one leaves it
        // unset.
        array->add(content, item.second);
    }
    return array;
}

TEST(ServerSymTest, ContentsAndDirectAccessGiveTheKindsAndTheirProbabilities) {
    using Items = std::vector<std::pair<std::string, double>>;
    struct ServerCase {
        const char *title;
        Items contents;
        Items direct; // empty: unset
        std::string contentsText;
        std::string directText;
    };
    // Contents always come with probabilities, unset shares being filled in: img at 0.6 leaves
    // 0.40 for html. Direct access gives them only when it is set and its shares differ. With a at
    // 0.5 the unset b also gets 0.5, so the list is empty, while html at 0.3 and img at 0.7 are
    // listed. Falling back to contents gives the kinds without probabilities, even where those of
    // contents differ.
    const std::vector<ServerCase> cases = {
        {"no content", {}, {}, "unset", "unset"},
        {"direct access falls back to contents without probabilities",
         {{"img", 0.6}, {"html", -1}},
         {},
         "img html | 0.60 0.40",
         "img html |"},
        {"direct access with unequal probabilities",
         {{"img", -1}, {"html", -1}},
         {{"html", 0.3}, {"img", -1}},
         "img html | 0.50 0.50",
         "html img | 0.30 0.70"},
        {"direct access with equal probabilities",
         {{"img", -1}},
         {{"a", 0.5}, {"b", -1}},
         "img | 1.00",
         "a b |"},
        {"negative percentages are unset",
         {{"img", -0.1}, {"html", -1}},
         {{"a", -0.2}, {"b", -1}},
         "img html | 0.50 0.50",
         "a b |"},
    };
    for (const ServerCase &c : cases) {
        SCOPED_TRACE(c.title);
        ServerSym server;
        if (!c.contents.empty())
            setMember(server, "contents", contentArray(c.contents));
        if (!c.direct.empty())
            setMember(server, "direct_access", contentArray(c.direct));

        Array<ContentSym *> kinds;
        Array<double> probs;
        EXPECT_EQ(c.contentsText,
                  server.contents(kinds, probs) ? kindsText(kinds, probs) : "unset");

        Array<ContentSym *> directKinds;
        Array<double> directProbs;
        // If this value were left in place, it would show as 0.99 after the bar in the printed
        // text.
        directProbs.append(0.99); // emptied by the reader
        EXPECT_EQ(c.directText, server.directAccess(directKinds, directProbs)
                                    ? kindsText(directKinds, directProbs)
                                    : "unset");
    }
}

// The table above treats an empty list as an unset member, so a member that is set but empty needs
// its own test. It must succeed with no kinds, although contents has img to offer.
TEST(ServerSymTest, EmptyDirectAccessIsNoFallBackToContents) {
    ServerSym server;
    setMember(server, "contents", contentArray({{"img", -1}}));
    setMember(server, "direct_access", std::make_unique<WkxArraySym>("Content"));
    Array<ContentSym *> kinds;
    Array<double> probs;
    ASSERT_TRUE(server.directAccess(kinds, probs));
    EXPECT_EQ(kinds.count(), 0);
    EXPECT_EQ(probs.count(), 0);
}

} // namespace
