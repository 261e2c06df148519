/*
 * Checks when a Global builds and destroys its object as GlobalUse guards come and go. Registry
 * and Member log to the shared TheEvents, so the first test can compare the order of their lives
 * as text. Member holds a use of TheRegistry, which makes one global depend on the other. The
 * death tests cover uses that must abort: outside the object's life and from within its own
 * constructor.
 */
#include "xstd/Global.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> TheEvents;

class Member;

// Calls back the members registered with it.
class Registry {
public:
    Registry() { TheEvents.push_back("registry built"); }
    ~Registry() {
        TheEvents.push_back("registry destroyed, " + std::to_string(theCount) + " left");
    }

    void add(Member *member);
    void remove(Member *member);
    // asks every member for its name
    std::string names() const;

private:
    Member *theMembers[4] = {};
    int theCount = 0;
};

Global<Registry> TheRegistry;

// Registers with TheRegistry while it lives, so it holds a use of it.
class Member {
public:
    Member() : theRegistryUse(TheRegistry) {
        TheRegistry->add(this);
        TheEvents.push_back("member built");
    }
    ~Member() {
        TheRegistry->remove(this);
        TheEvents.push_back("member destroyed");
    }

    const char *name() const { return "member"; }

private:
    // Being a data member, the use is taken before the constructor body calls add() and released
    // after the destructor body has called remove(), so the registry is alive for both.
    GlobalUse theRegistryUse;
};

Member *ThePublishedMember = nullptr;

Global<Member> TheMember([](Member *member) { ThePublishedMember = member; });

void Registry::add(Member *member) {
    theMembers[theCount++] = member;
}

void Registry::remove(Member *member) {
    // The last pointer fills the gap, so removal does not keep the order of the members.
    for (int i = 0; i < theCount; ++i) {
        if (theMembers[i] == member)
            theMembers[i] = theMembers[--theCount];
    }
}

std::string Registry::names() const {
    std::string names;
    for (int i = 0; i < theCount; ++i)
        names += theMembers[i]->name();
    return names;
}

TEST(GlobalTest, GlobalsThatUseEachOtherLiveInDependencyOrder) {
    const std::vector<std::string> expected = {
        "registry built",
        "member built",
        "member destroyed",
        "registry destroyed, 0 left",
    };
    for (const bool memberFirst : {true, false}) {
        SCOPED_TRACE(memberFirst ? "member used first" : "registry used first");
        TheEvents.clear();
        {
            // The cast gives both branches the common type GlobalLife; two different Global types
            // would not compile here.
            GlobalUse first(memberFirst ? static_cast<GlobalLife &>(TheMember) : TheRegistry);
            GlobalUse second(memberFirst ? static_cast<GlobalLife &>(TheRegistry) : TheMember);
            ASSERT_TRUE(TheMember);
            ASSERT_TRUE(TheRegistry);
            EXPECT_EQ(ThePublishedMember, &*TheMember);
            EXPECT_EQ(TheRegistry->names(), "member");
            // One use is the test's own, the other is held by the member.
            EXPECT_EQ(TheRegistry.useCount(), 2);
        }
        EXPECT_EQ(TheEvents, expected);
        EXPECT_FALSE(TheMember);
        EXPECT_FALSE(TheRegistry);
        EXPECT_EQ(ThePublishedMember, nullptr);
    }
}

TEST(GlobalTest, MakerBuildsTheObjectOncePerLife) {
    static int TheMade = 0;
    static Global<std::string> TheText([] {
        ++TheMade;
        return std::string("made");
    });
    // The second life must start from a fresh "made": the changed text went with the first object,
    // and TheMade goes from 1 to 2.
    for (int life = 1; life <= 2; ++life) {
        GlobalUse outer(TheText);
        {
            GlobalUse inner(TheText);
            EXPECT_EQ(*TheText, "made");
            TheText->append(" and changed");
        }
        EXPECT_EQ(*TheText, "made and changed") << "an inner release keeps the object";
        EXPECT_EQ(TheMade, life);
    }
}

TEST(GlobalDeathTest, UseOutsideTheLifeAborts) {
    // No GlobalUse is alive here. The parentheses are escaped because EXPECT_DEATH matches a
    // regular expression.
    EXPECT_DEATH(TheRegistry->names(), "assertion failed: 'alive\\(\\)'");
    EXPECT_DEATH(TheRegistry.release(), "assertion failed: 'theUseCount > 0'");
}

// Takes a use of the global it is built in.
struct SelfUser {
    SelfUser();
    GlobalUse theUse;
};

Global<SelfUser> TheSelfUser;

SelfUser::SelfUser() : theUse(TheSelfUser) {}

TEST(GlobalDeathTest, UseDuringItsOwnConstructionAborts) {
    EXPECT_DEATH(GlobalUse use(TheSelfUser), "assertion failed: 'theState == State::none");
}

} // namespace
