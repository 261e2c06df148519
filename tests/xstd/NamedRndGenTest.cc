#include "xstd/Rnd.h"
#include "xstd/RndPermut.h"
#include "xstd/String.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

// The registry is process-wide and seeds depend on the registration order, so
// every case registers in a child process forked from a parent that never
// registers: each child starts with an empty registry.

namespace {

using Values = std::vector<int32_t>;

Values InFreshProcess(const std::function<Values()> &body) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Values values = body();
        const auto bytes = static_cast<ssize_t>(values.size() * sizeof(int32_t));
        const bool ok = write(fds[1], values.data(), static_cast<size_t>(bytes)) == bytes;
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    Values values;
    int32_t v = 0;
    while (read(fds[0], &v, sizeof(v)) == static_cast<ssize_t>(sizeof(v)))
        values.push_back(v);
    close(fds[0]);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return values;
}

Values SeedsOf(const std::vector<const char *> &names) {
    Values seeds;
    for (const char *name : names)
        seeds.push_back(GetNamedRndGen(String(name))->seed());
    return seeds;
}

// TheLclPermut with seed 1: permute(0, 5) = 113319093, permute(1, 5) = 1193358010,
// permute(2, 5) = 1868427769; permute(0, 4) = 795890133, permute(1, 4) = 1288941555.
TEST(NamedRndGenTest, SeedComesFromRegistrationIndexAndNameLength) {
    EXPECT_EQ(InFreshProcess([] {
                  return SeedsOf({"alpha", "bravo", "delta"});
              }),
              (Values{113319093, 1193358010, 1868427769}));
    EXPECT_EQ(InFreshProcess([] { return SeedsOf({"beta", "gamma_x"}); }).front(), 795890133);
    EXPECT_EQ(InFreshProcess([] {
                  return SeedsOf({"alpha", "beta"});
              }),
              (Values{113319093, 1288941555}));
    // the letters do not matter
    EXPECT_EQ(InFreshProcess([] { return SeedsOf({"zzzzz"}); }), Values{113319093});
}

TEST(NamedRndGenTest, EqualLengthNamesSwapSeedsWithTheOrder) {
    const Values forward = InFreshProcess([] { return SeedsOf({"alpha", "bravo"}); });
    const Values backward = InFreshProcess([] {
        Values seeds = SeedsOf({"bravo", "alpha"});
        std::swap(seeds[0], seeds[1]); // back to alpha, bravo
        return seeds;
    });
    EXPECT_EQ(forward, (Values{113319093, 1193358010}));
    EXPECT_EQ(backward, (Values{1193358010, 113319093}));
}

TEST(NamedRndGenTest, SameNameGivesTheSameGenerator) {
    const Values got = InFreshProcess([] {
        RndGen *const first = GetNamedRndGen(String("alpha"));
        first->trial();
        const String again("alpha"); // another String with equal text
        RndGen *const second = GetNamedRndGen(again);
        // a name found again must not count as a registration
        RndGen *const other = GetNamedRndGen(String("bravo"));
        return Values{first == second, first != other, other->seed()};
    });
    EXPECT_EQ(got, (Values{1, 1, 1193358010}));
}

// First values of the streams from 16807^k * seed mod (2^31 - 1).
TEST(NamedRndGenTest, GeneratorsAreReproducibleAndIndependent) {
    const auto interleaved = [] {
        RndGen *const a = GetNamedRndGen(String("alpha"));
        RndGen *const b = GetNamedRndGen(String("bravo"));
        Values values;
        for (int i = 0; i < 3; ++i) {
            values.push_back(a->trial());
            values.push_back(b->trial());
            b->trial(); // b drawing more must not move a
        }
        return values;
    };
    const Values expected = {1883484809, 1418294737, 1820228083, 1374547769, 1668839466, 496892950};
    EXPECT_EQ(InFreshProcess(interleaved), expected);
    EXPECT_EQ(InFreshProcess(interleaved), expected);
}

TEST(NamedRndGenTest, LocalSeedChangesTheSeeds) {
    const Values seeds = InFreshProcess([] {
        LclPermut().reseed(7);
        return SeedsOf({"alpha", "bravo"});
    });
    EXPECT_EQ(seeds, (Values{1000362204, 1184905626}));
}

} // namespace
