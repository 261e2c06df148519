/*
 * Exercises an object farm through a test subclass that numbers the objects it makes and logs what
 * is prepared and deleted. An object goes out through get, which takes an idle one or makes a new
 * one, and comes back through put, which keeps it or deletes it depending on the reserved
 * capacity. The log lives outside the farm, so the tests can also see what the farm does while it
 * is being destroyed.
 */
#include "base/ObjFarm.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Xact {
    int serial = 0;
    bool ready = false; // set by the farm's prepare
};

// What a farm did to its objects, kept outside so it survives the farm.
struct FarmLog {
    int made = 0;
    int prepared = 0;
    int deleted = 0;
    std::vector<int> deletedReady; // ready flag of each deleted object
};

class XactFarm : public Farm<Xact> {
public:
    explicit XactFarm(FarmLog &aLog) : theLog(aLog) {}

protected:
    Xact *newObject() override {
        auto *x = new Xact;
        x->serial = ++theLog.made;
        return x;
    }
    // Runs on objects made new and on idle ones taken again, so a true ready flag shows that the
    // farm called it before handing the object out.
    Xact *prepare(Xact *x) override {
        ++theLog.prepared;
        x->ready = true;
        return x;
    }
    void deleteObject(Xact *x) override {
        ++theLog.deleted;
        theLog.deletedReady.push_back(x->ready);
        delete x;
    }

private:
    FarmLog &theLog;
};

// Keeps every returned object, as the buffer pool does.
class KeepAllFarm : public XactFarm {
public:
    using XactFarm::XactFarm;

protected:
    // Appends without looking at the capacity, so the free list has to grow when it is full
    // instead of the surplus object being deleted.
    void dispose(Xact *x) override { theFreeList.append(x); }
};

class ObjFarmTest : public ::testing::Test {
protected:
    ObjFarmTest() : farm(std::make_unique<XactFarm>(log)) {}

    // the objects come back marked as used, so prepare must run again
    void putAll(std::vector<Xact *> &xs) {
        for (Xact *x : xs) {
            x->ready = false;
            farm.put(x);
        }
        xs.clear();
    }

    // Must stay declared before the farm. Members are destroyed in reverse order, and the farm
    // still writes to this log while it deletes its idle objects.
    FarmLog log;
    ObjFarm<Xact> farm;
};

TEST_F(ObjFarmTest, ReserveCreatesNoObjects) {
    farm.reserve(8);
    EXPECT_EQ(log.made, 0);
    EXPECT_EQ(farm.farm().capacity(), 8);
    EXPECT_EQ(farm.farm().idleCount(), 0);
    farm.reserve(4); // never shrinks
    EXPECT_EQ(farm.farm().capacity(), 8);
}

TEST_F(ObjFarmTest, ReturnsBeyondTheReservedCapacityAreDestroyed) {
    farm.reserve(2);
    std::vector<Xact *> out{farm.get(), farm.get(), farm.get()};
    EXPECT_EQ(log.made, 3);
    EXPECT_EQ(farm.farm().outLevel(), 3);
    const std::set<Xact *> kept{out[0], out[1]};
    // With room for two, the first two returned stay idle and the third is deleted. That is why
    // kept holds out[0] and out[1], and why the next get must yield one of them without raising
    // the made count.
    putAll(out);
    EXPECT_EQ(farm.farm().outLevel(), 0);
    EXPECT_EQ(farm.farm().idleCount(), 2);
    EXPECT_EQ(log.deleted, 1);

    const int preparedBefore = log.prepared;
    Xact *again = farm.get();
    EXPECT_EQ(kept.count(again), 1u);
    EXPECT_TRUE(again->ready);
    EXPECT_EQ(log.prepared, preparedBefore + 1);
    EXPECT_EQ(log.made, 3);
    farm.put(again);
}

TEST_F(ObjFarmTest, GetTakesTheLastReturnedFirst) {
    farm.reserve(3);
    Xact *a = farm.get();
    Xact *b = farm.get();
    farm.put(a);
    farm.put(b);
    // The free list works as a stack: b went in last, so it comes out first.
    EXPECT_EQ(farm.get(), b);
    EXPECT_EQ(farm.get(), a);
    EXPECT_EQ(log.made, 2);
    farm.put(a);
    farm.put(b);
}

TEST_F(ObjFarmTest, StockMakesIdleObjectsOnlyUpToTheRoomLeft) {
    farm.reserve(3);
    Xact *out = farm.get();
    farm.put(out);
    // One object is idle already and the capacity is 3, so asking for 5 makes only 2 more, which
    // brings the made count to 3.
    farm.farm().stock(5);
    EXPECT_EQ(farm.farm().idleCount(), 3);
    EXPECT_EQ(log.made, 3);
    EXPECT_EQ(farm.farm().outLevel(), 0);
    // stocked objects are made ready when handed out, like returned ones
    Xact *x = farm.get();
    EXPECT_TRUE(x->ready);
    farm.put(x);
}

TEST_F(ObjFarmTest, WithoutReserveNothingIsKept) {
    std::vector<Xact *> out{farm.get(), farm.get()};
    putAll(out);
    EXPECT_EQ(log.deleted, 2);
    EXPECT_EQ(farm.farm().idleCount(), 0);
    Xact *x = farm.get();
    EXPECT_EQ(log.made, 3);
    farm.put(x);
    EXPECT_EQ(log.deleted, 3);
}

TEST(ObjFarmDestructionTest, IdleObjectsArePreparedThenDeletedAndHandedOutOnesKept) {
    FarmLog log;
    Xact *stillOut = nullptr;
    {
        ObjFarm<Xact> farm(std::make_unique<XactFarm>(log));
        farm.reserve(4);
        std::vector<Xact *> out{farm.get(), farm.get(), farm.get()};
        stillOut = out.back();
        out.pop_back();
        for (Xact *x : out) {
            x->ready = false;
            farm.put(x);
        }
        EXPECT_EQ(log.deleted, 0);
    }
    EXPECT_EQ(log.deleted, 2);
    // The flags were cleared before put, yet both objects were ready when deleted, so the farm's
    // destructor runs prepare on each idle object before deleteObject.
    EXPECT_EQ(log.deletedReady, (std::vector<int>{1, 1}));
    EXPECT_EQ(stillOut->serial, 3); // untouched by the farm's end
    delete stillOut;
}

TEST(ObjFarmDisposeTest, AKeepingFarmGrowsItsFreeListByTheArrayRule) {
    FarmLog log;
    ObjFarm<Xact> farm(std::make_unique<KeepAllFarm>(log));
    std::vector<Xact *> out;
    for (int i = 0; i < 17; ++i)
        out.push_back(farm.get());
    for (int i = 0; i < 16; ++i) {
        farm.put(out[i]);
        EXPECT_EQ(farm.farm().capacity(), 16);
    }
    // The sixteen returns above fit into the first block of 16 slots; the seventeenth finds it
    // full and the capacity doubles to 32.
    farm.put(out[16]);
    EXPECT_EQ(farm.farm().capacity(), 32);
    EXPECT_EQ(farm.farm().idleCount(), 17);
    EXPECT_EQ(log.deleted, 0);
}

TEST(ObjFarmDeathTest, PuttingAnObjectTwiceAbortsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the duplicate check is compiled in debug builds only";
#else
    EXPECT_DEATH(
        {
            FarmLog log;
            ObjFarm<Xact> farm(std::make_unique<XactFarm>(log));
            farm.reserve(2);
            Xact *x = farm.get();
            farm.put(x);
            farm.put(x);
        },
        "src/base/Farm\\.h:[0-9]+: assertion failed: '!isIdle\\(obj\\)'");
#endif
}

} // namespace
