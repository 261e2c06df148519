// Configuration values the record readers refuse: each ends the run with the
// record's location, a message and an exit code, never with an assertion.
#include "RecordTestUtil.h"

#include "wkx/DistrSym.h"
#include "wkx/RateSym.h"
#include "wkx/SizeSym.h"
#include "xstd/ConstDistr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// It stands at namespace scope because the case lambdas capture nothing and the DistrSym in the
// inter-arrival case is given its address.
ConstDistr TheDistr(1);

// Keeps the given order, which the expected messages depend on: {"b", "a"} must come out as "b"
// "a", not sorted.
Array<String> knownNames(const std::vector<const char *> &names) {
    Array<String> known;
    for (const char *name : names)
        known.append(name);
    return known;
}

struct ErrorCase {
    const char *title;
    const char *type;
    // Both the change and the read belong here, since the test runs this whole function inside the
    // death-test statement.
    std::function<void(WkxRecSym &)> setUpAndRead;
    int exitCode;
    // Matched against what the run writes to stderr. The case for an oversized queue leaves the
    // end open, so only the start of its message is fixed.
    const char *message; // a regular expression
};

// Values missing, in conflict or out of range exit with 255; names outside the known list exit
// with 254.
const std::vector<ErrorCase> errorCases = {
    {"undefined cache", "Proxy",
     [](WkxRecSym &r) {
         setMember(r, "cache", nullptr);
         // A cast to a reference throws on a wrong record type, so a mismatched case cannot pass
         // quietly.
         dynamic_cast<ProxySym &>(r).cache();
     },
     255, "^records.wkx:7: must configure cache for each proxy\n$"},
    {"undefined socket", "Robot",
     [](WkxRecSym &r) {
         setMember(r, "socket", nullptr);
         dynamic_cast<RobotSym &>(r).socket();
     },
     255, "^records.wkx:7: must configure socket for each agent\n$"},
    {"undefined goal", "Phase",
     [](WkxRecSym &r) {
         setMember(r, "goal", nullptr);
         dynamic_cast<PhaseSym &>(r).goal();
     },
     255, "^records.wkx:7: must configure goal for each phase\n$"},
    {"undefined mime", "Content",
     [](WkxRecSym &r) {
         setMember(r, "mime", nullptr);
         dynamic_cast<ContentSym &>(r).mime();
     },
     255, "^records.wkx:7: must configure mime for each content\n$"},
    {"undefined life cycle", "Content",
     [](WkxRecSym &r) {
         setMember(r, "obj_life_cycle", nullptr);
         dynamic_cast<ContentSym &>(r).objLifeCycle();
     },
     255, "^records.wkx:7: must configure obj_life_cycle for each content\n$"},
    {"rate and inter-arrival distribution", "Robot",
     [](WkxRecSym &r) {
         setMember(r, "req_rate", std::make_unique<RateSym>(10.0));
         setMember(r, "req_inter_arrival", std::make_unique<DistrSym>("time_distr", &TheDistr));
         RndDistr *distr = nullptr;
         dynamic_cast<RobotSym &>(r).reqInterArrival(distr);
     },
     255, "^records.wkx:7: cannot specify both request rate and inter-arrival distribution\n$"},
    {"unknown request type", "Robot",
     [](WkxRecSym &r) {
         // "a" is known and "c" is not, so the message must name only c. The -1 means no
         // percentage is given.
         setMember(r, "req_types", stringArray({{"a", -1}, {"c", -1}}));
         dynamic_cast<RobotSym &>(r).reqTypes(knownNames({"b", "a"}));
     },
     254,
     "^records.wkx:7: unknown quoted name `c'; known names within req_types context are: "
     "\"b\" \"a\"\n$"},
    {"unknown reply type", "Server",
     [](WkxRecSym &r) {
         // Differs from the known "302 Found" only in the case of one letter, which shows that
         // names are matched case-sensitively.
         setMember(r, "rep_types", stringArray({{"302 found", -1}}));
         dynamic_cast<ServerSym &>(r).repTypes(knownNames({"Basic", "302 Found"}));
     },
     254,
     "^records.wkx:7: unknown quoted name `302 found'; known names within rep_types context "
     "are: \"Basic\" \"302 Found\"\n$"},
    {"queue size beyond an int", "NetPipe",
     [](WkxRecSym &r) {
         // 3000 MB is 3000 x 1048576 = 3145728000 bytes, above the 2147483647 that a 32-bit int
         // can hold.
         setMember(r, "queue_byte_size", std::make_unique<SizeSym>(BigSize::MBy(3000)));
         int size = 0;
         dynamic_cast<NetPipeSym &>(r).queueByteSize(size);
     },
     255, "^records.wkx:7: queue_byte_size is too large: "},
};

TEST(RecordCfgErrorsDeathTest, RefusedValuesEndTheRunWithTheRecordsLocation) {
    for (const ErrorCase &c : errorCases) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<WkxRecSym> rec = makeRecord(c.type);
        ASSERT_TRUE(rec);
        // The statement runs in a child process, so the exit does not stop the loop.
        // ExitedWithCode accepts only a normal exit with that code; an abort by signal, as from a
        // failed assertion, does not match.
        EXPECT_EXIT(c.setUpAndRead(*rec), testing::ExitedWithCode(c.exitCode), c.message);
    }
}

} // namespace
