// Reproducible choices: the same seeds and configuration give the same (world, object)
// sequence, so every program of a test derives the same worlds.
#include "base/ObjId.h"
#include "base/PopUnif.h"
#include "base/PopZipf.h"
#include "runtime/ObjWorld.h"
#include "runtime/PopModel.h"
#include "runtime/PopModelCfg.h"
#include "runtime/PubWorld.h"
#include "xstd/Rnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A robot's worlds for one viserv: a public world that knows a peer's slice, and a
// private world; both frozen after a few new names.
class Chooser {
public:
    Chooser(const PopDistr &distr, const int32_t seed) : gen(seed) {
        PopModelCfg cfg;
        cfg.popDistr = &distr;
        cfg.hotSetProb = 0.25;
        cfg.hotSetFrac = 0.5;
        model.configure(cfg);

        pub.create(UniqId(7, 1, 2));
        const char *const peer = "00000007.00000001:00000004 5/12 10";
        ObjWorld w;
        EXPECT_TRUE(w.parse(peer, peer + std::strlen(peer)));
        pub.addSlice(w);

        ObjId oid;
        for (int i = 0; i < 8; ++i)
            pub.newOid(oid);
        for (int i = 0; i < 4; ++i)
            priv.newPrivOid(oid);
        pub.freezeWss();
        priv.freezeWss();
    }

    // each choice as the world's counter, ":", the name, and "h" when hot
    std::vector<std::string> choices(const int count) {
        std::vector<std::string> made;
        for (int i = 0; i < count; ++i) {
            ObjId oid;
            if (i % 3 == 0)
                pub.newOid(oid);
            else if (i % 3 == 1)
                pub.repeatOid(oid, &model, gen);
            else
                priv.repeatOid(oid, &model, gen);
            made.push_back(std::to_string(oid.world().counter()) + ":" +
                           std::to_string(oid.name()) + (oid.hot() ? "h" : ""));
        }
        return made;
    }

private:
    PopModel model;
    RndGen gen;
    PubWorld pub;
    ObjWorld priv{UniqId(7, 1, 6)};
};

TEST(WorldChoices, IndependentInstancesAgree) {
    const PopUnif unif;
    const PopZipf zipf(0.6);
    for (const PopDistr *distr :
         {static_cast<const PopDistr *>(&unif), static_cast<const PopDistr *>(&zipf)}) {
        Chooser a(*distr, 11), b(*distr, 11), other(*distr, 12);
        const std::vector<std::string> seq = a.choices(300);
        EXPECT_EQ(b.choices(300), seq);
        EXPECT_NE(other.choices(300), seq);
    }
}

TEST(WorldChoices, GoldenSequences) {
    const PopUnif unif;
    const PopZipf zipf(1);
    // Seed 11 draws 184877, 959744092, 669281627, 96962003, 1847779995, ... The first
    // repeat starts at slice 184877 % 2 = 1, the peer's (5/12), is not hot (0.45 >= 0.25)
    // and takes 7 + 669281627 % 5 + 1 = 10; the next is hot (0.05), so the private world
    // (4/4, hot position 2) offers a window of 2 names ending at 2: 1847779995 % 2 + 1 = 2.
    EXPECT_EQ(Chooser(unif, 11).choices(15),
              std::vector<std::string>({"2:9", "4:10", "6:2h", "2:10", "2:4", "6:2", "2:11", "2:9",
                                        "6:2", "2:12", "2:8", "6:1h", "2:13", "4:10", "6:2h"}));
    // Zipf favours the newest names: 6 - floor(6 ^ (669281627 / 2^31)) = 5 gives 7 + 5 = 12
    EXPECT_EQ(Chooser(zipf, 11).choices(15),
              std::vector<std::string>({"2:9", "4:12", "6:1h", "2:10", "2:9", "6:4", "2:11", "2:11",
                                        "6:3", "2:12", "2:12", "6:1h", "2:13", "4:11", "6:2h"}));
}

} // namespace
