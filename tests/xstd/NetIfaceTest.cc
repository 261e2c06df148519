#include "xstd/NetIface.h"

#include "xstd/Error.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string dotted(const NetAddr &addr) {
    std::ostringstream os;
    os << addr;
    return os.str();
}

// Sorts the texts, so a comparison does not depend on the order in which the addresses were
// listed.
std::vector<std::string> dotted(const Array<NetAddr> &addrs) {
    std::vector<std::string> texts;
    for (int i = 0; i < addrs.count(); ++i)
        texts.push_back(dotted(addrs[i]));
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Uses EXPECT and not ASSERT because ASSERT can only stand in a function returning void. After a
// failure the caller still gets whatever was listed.
std::vector<std::string> addrsOf(const String &ifName) {
    Array<NetAddr> addrs;
    EXPECT_TRUE(getIfaceAddrs(addrs, ifName)) << Error::Last();
    return dotted(addrs);
}

// Reads the address as a sockaddr_in, so the caller must know that it is an IPv4 one. The text is
// copied into the returned string before buf goes away.
std::string sockAddrText(const sockaddr *sa) {
    if (!sa)
        return "<none>";
    char buf[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in *>(sa)->sin_addr, buf,
                     sizeof(buf));
}

// The net mask and broadcast address the kernel keeps for an address.
struct AddrEntry {
    std::string mask;
    std::string bcast;
};

AddrEntry entryOf(const std::string &addr) {
    AddrEntry entry = {"<missing>", "<missing>"};
    ifaddrs *list = nullptr;
    EXPECT_EQ(getifaddrs(&list), 0);
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        // ifa_addr may be null for an interface without an address, and other families appear in
        // the same list, so both checks must come before the conversion to text.
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && sockAddrText(i->ifa_addr) == addr)
            entry = {sockAddrText(i->ifa_netmask), sockAddrText(i->ifa_broadaddr)};
    }
    freeifaddrs(list);
    return entry;
}

// Copies at most 15 characters into the zeroed 16-byte field, so the name always ends in a null
// byte; a longer name would be cut here without notice.
void setName(ifreq &ifr, const char *name) {
    std::memset(&ifr, 0, sizeof(ifr));
    std::memcpy(ifr.ifr_name, name, strnlen(name, IFNAMSIZ - 1));
}

std::vector<std::string> aliasTexts(const char *prefix, int first, int last) {
    std::vector<std::string> texts;
    for (int i = first; i <= last; ++i)
        texts.push_back(prefix + std::to_string(i));
    return texts;
}

Array<NetAddr> netAddrs(const std::vector<std::string> &texts) {
    Array<NetAddr> addrs;
    for (const std::string &text : texts)
        addrs.append(NetAddr(text.c_str(), -1));
    return addrs;
}

// Each test runs in a network namespace of its own, so nothing of the host
// is touched; its loopback interface starts down and without addresses.
class NetIfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Moves the calling thread into a new namespace, which needs privileges. A skip in SetUp
        // keeps the test body from running.
        if (::unshare(CLONE_NEWNET) != 0)
            GTEST_SKIP() << "cannot make a network namespace (" << std::strerror(errno)
                         << "); these tests need root";
    }

    // The tun devices are not made persistent, so closing the descriptor also removes the device.
    void TearDown() override {
        for (const int fd : theTuns)
            ::close(fd);
    }

    // up, the loopback interface gets 127.0.0.1
    static void up(const char *name) {
        const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(sock, 0);
        ifreq ifr;
        setName(ifr, name);
        // The present flags are read first because SIOCSIFFLAGS sets the whole set; writing IFF_UP
        // alone would clear the others.
        ASSERT_EQ(::ioctl(sock, SIOCGIFFLAGS, &ifr), 0) << std::strerror(errno);
        ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
        ASSERT_EQ(::ioctl(sock, SIOCSIFFLAGS, &ifr), 0) << std::strerror(errno);
        ::close(sock);
    }

    // a second interface; false when the platform offers none
    bool makeTun(const char *name) {
        const int fd = ::open("/dev/net/tun", O_RDWR);
        if (fd < 0)
            return false;
        ifreq ifr;
        setName(ifr, name);
        // IFF_TUN asks for a device at IP level, IFF_NO_PI for packets without the extra
        // information header. No packet is sent here; the device only has to exist and carry
        // addresses.
        ifr.ifr_flags = IFF_TUN | IFF_NO_PI;
        if (::ioctl(fd, TUNSETIFF, &ifr) != 0) {
            ::close(fd);
            return false;
        }
        // The device lives only while its descriptor is open, so the descriptor is kept until
        // TearDown.
        theTuns.push_back(fd);
        return true;
    }

    // an address with a label, the old way of making aliases
    static void addLabelled(const char *label, const char *addr) {
        const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(sock, 0);
        ifreq ifr;
        setName(ifr, label);
        sockaddr_in sa;
        std::memset(&sa, 0, sizeof(sa));
        sa.sin_family = AF_INET;
        ASSERT_EQ(inet_pton(AF_INET, addr, &sa.sin_addr), 1);
        // A sockaddr_in is as large as the generic sockaddr in the request, so the copy fits;
        // going through memcpy avoids writing the field through a pointer of another type.
        std::memcpy(&ifr.ifr_addr, &sa, sizeof(sa));
        ASSERT_EQ(::ioctl(sock, SIOCSIFADDR, &ifr), 0) << std::strerror(errno);
        ::close(sock);
    }

    std::vector<int> theTuns;
};

TEST_F(NetIfaceTest, PrimaryAddr) {
    up("lo");
    NetIface iface;
    iface.name("lo");
    const NetAddr primary = iface.primaryAddr();
    EXPECT_FALSE(primary.host());
    EXPECT_EQ(primary.port(), -1);
    EXPECT_EQ(dotted(primary), "127.0.0.1");
}

// An interface that is down without addresses and one that does not exist both give an address
// with number -1 and port -1. They differ in the report: system error 99 (EADDRNOTAVAIL) for the
// first, 19 (ENODEV) for the second.
TEST_F(NetIfaceTest, PrimaryAddrOfAnInterfaceWithoutOneIsEmptyAndReported) {
    struct Case {
        const char *name;
        const char *report;
    };
    const Case cases[] = {
        {"lo", "(s99) Cannot assign requested address"}, // down, so no address
        {"nosuch0", "(s19) No such device"},
    };
    for (const Case &c : cases) {
        NetIface iface;
        iface.name(c.name);
        // Capturing starts just before the call and ends just after it, so the report holds the
        // output of this case alone.
        testing::internal::CaptureStderr();
        const NetAddr primary = iface.primaryAddr();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(primary.addrN(), -1) << c.name;
        EXPECT_EQ(primary.port(), -1) << c.name;
        EXPECT_NE(report.find("NetIface.cc:"), std::string::npos) << report;
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
    }
}

TEST_F(NetIfaceTest, AddListAndDeleteAliases) {
    up("lo");
    NetIface iface;
    iface.name("lo");
    const std::vector<std::string> added = aliasTexts("10.1.0.", 1, 30);
    ASSERT_TRUE(iface.addAliases(netAddrs(added), netMaskN(24))) << Error::Last();

    std::vector<std::string> all = added;
    all.push_back("127.0.0.1");
    EXPECT_EQ(addrsOf("lo"), sorted(all));

    Array<NetAddr> aliases;
    iface.aliases(aliases);
    EXPECT_EQ(dotted(aliases), sorted(added)) << "every address but the primary one";

    EXPECT_TRUE(iface.addAlias(NetAddr("10.1.0.5", -1), 4, netMaskN(24)))
        << "an alias that exists already counts as added";
    EXPECT_EQ(addrsOf("lo").size(), 31u);

    // The result is the number of addresses removed. With only the primary one left, a second call
    // removes 0, which is different from the -1 of a failure.
    EXPECT_EQ(iface.delAliases(), 30);
    EXPECT_EQ(addrsOf("lo"), std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(iface.delAliases(), 0);
}

// aliases() must not clear the caller's array: the entry put in beforehand is still there beside
// the alias found.
TEST_F(NetIfaceTest, AliasesAppendToTheList) {
    up("lo");
    NetIface iface;
    iface.name("lo");
    ASSERT_TRUE(iface.addAlias(NetAddr("10.1.0.1", -1), 0, netMaskN(24)));
    Array<NetAddr> addrs;
    addrs.append(NetAddr("192.0.2.1", -1));
    iface.aliases(addrs);
    EXPECT_EQ(dotted(addrs), sorted({"10.1.0.1", "192.0.2.1"}));
}

TEST_F(NetIfaceTest, AliasMaskAndBroadcast) {
    struct Case {
        const char *addr;
        int bits;
        const char *mask;
        const char *bcast;
    };
    const Case cases[] = {
        {"10.1.0.7", 24, "255.255.255.0", "10.1.0.255"},
        {"10.2.3.4", 16, "255.255.0.0", "10.2.255.255"},
        {"10.3.0.9", 32, "255.255.255.255", "10.3.0.9"},
    };
    up("lo");
    NetIface iface;
    iface.name("lo");
    for (const Case &c : cases) {
        ASSERT_TRUE(iface.addAlias(NetAddr(c.addr, -1), 0, netMaskN(c.bits))) << Error::Last();
        const AddrEntry entry = entryOf(c.addr);
        EXPECT_EQ(entry.mask, c.mask) << c.addr;
        EXPECT_EQ(entry.bcast, c.bcast) << c.addr;
    }
}

TEST_F(NetIfaceTest, OnlyTheNamedInterfaceCounts) {
    up("lo");
    if (!makeTun("tyxa0"))
        GTEST_SKIP() << "no tun device to serve as a second interface";
    NetIface lo;
    lo.name("lo");
    NetIface tun;
    tun.name("tyxa0");
    ASSERT_TRUE(lo.addAlias(NetAddr("10.1.0.1", -1), 0, netMaskN(24))) << Error::Last();
    ASSERT_TRUE(tun.addAlias(NetAddr("10.5.0.1", -1), 0, netMaskN(24))) << Error::Last();
    // labels ("lo:1") belong to their interface
    addLabelled("lo:1", "10.6.0.1");

    EXPECT_EQ(addrsOf("lo"), sorted({"127.0.0.1", "10.1.0.1", "10.6.0.1"}));
    EXPECT_EQ(addrsOf("tyxa0"), std::vector<std::string>{"10.5.0.1"});
    EXPECT_EQ(addrsOf("tyxa"), std::vector<std::string>{}) << "a prefix is not the name";
    const std::vector<std::string> every =
        sorted({"127.0.0.1", "10.1.0.1", "10.6.0.1", "10.5.0.1"});
    EXPECT_EQ(addrsOf(""), every);
    EXPECT_EQ(addrsOf(String()), every);

    EXPECT_EQ(lo.delAliases(), 2);
    EXPECT_EQ(addrsOf(String()), sorted({"127.0.0.1", "10.5.0.1"}))
        << "the other interface keeps its address";
}

// An interface name has room for 15 characters and a null byte. The two names differ only in the
// 16th character, so code that shortened the longer one would act on the device made here.
TEST_F(NetIfaceTest, LongNamesAreRefusedNotShortened) {
    const char *const name15 = "abcdefghijklmno";
    const char *const name16 = "abcdefghijklmnop";
    if (!makeTun(name15))
        GTEST_SKIP() << "no tun device to name";
    NetIface fits;
    fits.name(name15);
    ASSERT_TRUE(fits.addAlias(NetAddr("10.7.0.1", -1), 0, netMaskN(24))) << Error::Last();

    NetIface tooLong;
    tooLong.name(name16);
    const std::string refusal = std::string(name16) + ": error: interface name is longer than 15";
    Array<NetAddr> addrs;

    testing::internal::CaptureStderr();
    EXPECT_FALSE(tooLong.addAlias(NetAddr("10.7.0.2", -1), 0, netMaskN(24)));
    // Error::Last is read right after each refused call, before the next one can set it again.
    EXPECT_EQ(Error::Last().no(), ENAMETOOLONG);
    EXPECT_EQ(tooLong.delAliases(), -1);
    EXPECT_EQ(Error::Last().no(), ENAMETOOLONG);
    EXPECT_EQ(tooLong.primaryAddr().addrN(), -1);
    EXPECT_FALSE(getIfaceAddrs(addrs, name16));
    EXPECT_EQ(Error::Last().no(), ENAMETOOLONG);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(refusal), std::string::npos) << report;

    EXPECT_EQ(addrsOf(name15), std::vector<std::string>{"10.7.0.1"})
        << "the interface whose name is the first 15 characters stays as it was";
}

// Covers errors from the system and from bad arguments, and then a list that fails half-way.
TEST_F(NetIfaceTest, AddAliasFailures) {
    struct Case {
        const char *label;
        const char *ifName;
        NetAddr addr;
        in_addr mask;
        int error;
    };
    in_addr holes;
    ASSERT_EQ(inet_pton(AF_INET, "255.0.255.0", &holes), 1);
    const Case cases[] = {
        {"no such interface", "nosuch0", NetAddr("10.1.0.1", -1), netMaskN(24), ENODEV},
        {"no number", "lo", NetAddr("www.example.com", -1), netMaskN(24), EINVAL},
        {"mask with holes", "lo", NetAddr("10.1.0.1", -1), holes, EINVAL},
    };
    up("lo");
    for (const Case &c : cases) {
        NetIface iface;
        iface.name(c.ifName);
        // Clears the last error, as two neighbouring cases both expect EINVAL and a value left by
        // the first could pass for the second.
        Error::Last(0);
        EXPECT_FALSE(iface.addAlias(c.addr, 0, c.mask)) << c.label;
        EXPECT_EQ(Error::Last().no(), c.error) << c.label;
    }
    EXPECT_EQ(addrsOf("lo"), std::vector<std::string>{"127.0.0.1"});

    NetIface iface;
    iface.name("lo");
    // The second entry is a host name without a number. The first address is added and stays,
    // since nothing is rolled back, and the third is never tried.
    const Array<NetAddr> addrs = netAddrs({"10.1.0.1", "www.example.com", "10.1.0.3"});
    EXPECT_FALSE(iface.addAliases(addrs, netMaskN(24)));
    EXPECT_EQ(addrsOf("lo"), sorted({"127.0.0.1", "10.1.0.1"})) << "adding stops at the failure";
}

TEST_F(NetIfaceTest, WithoutAPrimaryAddressAliasesEndTheProgram) {
    NetIface iface;
    iface.name("lo"); // down, so without addresses
    Array<NetAddr> addrs;
    // The statement runs in a child process, so the exit does not end the test run. The exit
    // status is the error number itself, 99, and the parentheses are escaped because the last
    // argument is a regular expression.
    EXPECT_EXIT(iface.aliases(addrs), ::testing::ExitedWithCode(EADDRNOTAVAIL), "\\(s99\\)");
}

// In the same state in which aliases() ends the program, delAliases() returns -1 and leaves the
// decision to the caller.
TEST_F(NetIfaceTest, WithoutAPrimaryAddressDelAliasesReportsAndGoesOn) {
    NetIface iface;
    iface.name("lo");
    testing::internal::CaptureStderr();
    EXPECT_EQ(iface.delAliases(), -1);
    // Copied at once, so that ending the capture, which does system calls of its own, cannot
    // disturb the value checked.
    const Error err = Error::Last();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.no(), EADDRNOTAVAIL) << "kept for the caller's own report";
    EXPECT_NE(report.find("(s99)"), std::string::npos) << report;
}

// Needs no namespace, as the constructor ends the program before an interface is named. The limit
// is set in the parent, inherited by the child process and put back to -1 afterwards, because it
// is shared by the whole program.
TEST(NetIfaceStartTest, WithoutItsSocketTheProgramEnds) {
    // the count limit, which leaves the sanitizers the descriptors they need
    Socket::TheLimit = 0;
    EXPECT_EXIT(NetIface(), ::testing::ExitedWithCode(EMFILE), "\\(s24\\) Too many open files");
    Socket::TheLimit = -1;
}

} // namespace
