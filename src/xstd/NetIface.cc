#include "xstd/NetIface.h"

#include "xstd/Assert.h"
#include "xstd/Error.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstring>
#include <iostream>

// Refuses names the platform would cut short, with a line that says so.
static bool ValidIfaceName(const String &name) {
    if (name.len() <= NetIface::TheMaxNameLen)
        return true;
    std::cerr << name << ": error: interface name is longer than " << NetIface::TheMaxNameLen
              << " characters" << std::endl;
    Error::Last(ENAMETOOLONG);
    return false;
}

// Reports the last error and keeps it for the caller, who may report it too.
static void ReportLastError(const char *fname, int lineno) {
    const Error err = Error::Last();
    reportError(fname, lineno);
    Error::Last(err);
}

#define ReportKeepError() ReportLastError(__FILE__, __LINE__)

// The interface itself or one of its labels ("lo:1").
static bool IfaceNameMatches(const char *entryName, const String &name) {
    const size_t len = static_cast<size_t>(name.len());
    return std::strncmp(entryName, name.cstr(), len) == 0 &&
           (entryName[len] == '\0' || entryName[len] == ':');
}

bool getIfaceAddrs(Array<NetAddr> &addrs, const String &ifName) {
    const bool filter = ifName && ifName.len() > 0;
    if (filter && !ValidIfaceName(ifName))
        return false;

    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs *i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        if (filter && !IfaceNameMatches(i->ifa_name, ifName))
            continue;
        sockaddr_in sa;
        std::memcpy(&sa, i->ifa_addr, sizeof(sa));
        addrs.append(NetAddr(sa.sin_addr, -1));
    }
    ::freeifaddrs(list);
    return true;
}

// Linux has no interface request that adds or deletes an alias, so these
// go to the kernel's routing socket (rtnetlink) as address requests.

static void AddAddrAttr(nlmsghdr &msg, int type, const in_addr &addr) {
    rtattr *const attr =
        reinterpret_cast<rtattr *>(reinterpret_cast<char *>(&msg) + NLMSG_ALIGN(msg.nlmsg_len));
    attr->rta_type = static_cast<unsigned short>(type);
    attr->rta_len = RTA_LENGTH(sizeof(addr));
    std::memcpy(RTA_DATA(attr), &addr, sizeof(addr));
    msg.nlmsg_len = NLMSG_ALIGN(msg.nlmsg_len) + RTA_ALIGN(attr->rta_len);
}

// Waits for the kernel's answer to request seq: true for success, else
// false with the kernel's error as the last error.
// whether a whole netlink message starts at h within the left bytes (NLMSG_OK compares
// the unsigned length with the signed count)
static bool MessageFits(const nlmsghdr *h, const int left) {
    return left >= static_cast<int>(sizeof(nlmsghdr)) && h->nlmsg_len >= sizeof(nlmsghdr) &&
           h->nlmsg_len <= static_cast<uint32_t>(left);
}

static bool ReadAck(Socket &sock, uint32_t seq) {
    alignas(nlmsghdr) char buf[8192];
    for (;;) {
        const int size = sock.read(buf, sizeof(buf));
        if (size <= 0) {
            if (size == 0)
                Error::Last(EPROTO);
            return false;
        }
        int left = size;
        for (const nlmsghdr *h = reinterpret_cast<const nlmsghdr *>(buf); MessageFits(h, left);
             h = NLMSG_NEXT(h, left)) {
            if (h->nlmsg_seq != seq || h->nlmsg_type != NLMSG_ERROR)
                continue;
            const nlmsgerr *const answer = static_cast<const nlmsgerr *>(NLMSG_DATA(h));
            if (answer->error == 0)
                return true;
            Error::Last(-answer->error);
            return false;
        }
    }
}

// One RTM_NEWADDR or RTM_DELADDR request for an IPv4 address of an interface.
static bool AddrRequest(int type, int flags, int ifIndex, const in_addr &addr, int prefixLen,
                        const in_addr *bcast) {
    static uint32_t TheSeq = 0;

    struct {
        nlmsghdr hdr;
        ifaddrmsg ifa;
        char attrs[64];
    } req;
    std::memset(&req, 0, sizeof(req));
    req.hdr.nlmsg_len = NLMSG_LENGTH(sizeof(req.ifa));
    req.hdr.nlmsg_type = static_cast<uint16_t>(type);
    req.hdr.nlmsg_flags = static_cast<uint16_t>(NLM_F_REQUEST | NLM_F_ACK | flags);
    req.hdr.nlmsg_seq = ++TheSeq;
    req.ifa.ifa_family = AF_INET;
    req.ifa.ifa_prefixlen = static_cast<unsigned char>(prefixLen);
    req.ifa.ifa_index = static_cast<unsigned>(ifIndex);
    // IFA_LOCAL alone makes a delete match the address whatever its prefix
    AddAddrAttr(req.hdr, IFA_LOCAL, addr);
    if (bcast) {
        AddAddrAttr(req.hdr, IFA_ADDRESS, addr);
        AddAddrAttr(req.hdr, IFA_BROADCAST, *bcast);
    }

    Socket sock;
    if (!sock.create(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
        return false;
    const int size = static_cast<int>(req.hdr.nlmsg_len);
    // the socket closes on return, leaving the error of a failed request
    return sock.write(&req, size) == size && ReadAck(sock, req.hdr.nlmsg_seq);
}

// The prefix length of a mask with leading one bits only, else -1.
static int PrefixLen(const in_addr &mask) {
    const uint32_t bits = ntohl(mask.s_addr);
    int len = 0;
    while (len < 32 && (bits & (0x80000000u >> len)))
        ++len;
    if (len < 32 && (bits << len) != 0)
        return -1;
    return len;
}

NetIface::NetIface() {
    if (!theSock.create(AF_INET, SOCK_DGRAM, 0)) {
        ExitWithSystemError();
    }
}

NetIface::~NetIface() {
    if (theSock.isOpen())
        theSock.close();
    theName = String();
}

int NetIface::ifIndex() const {
    if (!ValidIfaceName(theName))
        return 0;
    return static_cast<int>(::if_nametoindex(theName.cstr()));
}

NetAddr NetIface::primaryAddr() {
    Assert(theName);
    ifreq ifr;
    std::memset(&ifr, 0, sizeof(ifr));
    if (ValidIfaceName(theName)) {
        std::memcpy(ifr.ifr_name, theName.cstr(), static_cast<size_t>(theName.len()));
        ifr.ifr_addr.sa_family = AF_INET;
        if (::ioctl(theSock.fd(), SIOCGIFADDR, &ifr) == 0) {
            sockaddr_in sa;
            std::memcpy(&sa, &ifr.ifr_addr, sizeof(sa));
            return NetAddr(sa.sin_addr, -1);
        }
    }
    ReportKeepError();
    return NetAddr();
}

bool NetIface::findAliases(Array<NetAddr> &addrs) {
    const int start = addrs.count();
    if (!getIfaceAddrs(addrs, theName))
        return false;
    const NetAddr primary = primaryAddr();
    if (primary.addrN() == -1)
        return false;
    for (int i = start; i < addrs.count(); ++i) {
        if (addrs[i] == primary) {
            addrs.moveItems(i, i + 1, addrs.count() - i - 1);
            addrs.pop();
            return true;
        }
    }
    Error::Last(EADDRNOTAVAIL);
    return false;
}

void NetIface::aliases(Array<NetAddr> &addrs) {
    Assert(theName);
    if (!findAliases(addrs)) {
        ExitWithSystemError();
    }
}

int NetIface::delAliases() {
    Assert(theName);
    Array<NetAddr> addrs;
    const int index = findAliases(addrs) ? ifIndex() : 0;
    if (!index) {
        ReportKeepError();
        return -1;
    }
    int deleted = 0;
    for (int i = addrs.count() - 1; i >= 0; --i) {
        if (!AddrRequest(RTM_DELADDR, 0, index, addrs[i].addrIn(), 0, nullptr)) {
            ReportKeepError();
            return -1;
        }
        ++deleted;
    }
    return deleted;
}

// The index is not used: the kernel keeps aliases as extra addresses, no
// "name:index" labels needed.
bool NetIface::addAlias(const NetAddr &addr, int, const in_addr &mask) {
    Assert(theName);
    const int index = ifIndex();
    if (!index)
        return false;
    const int prefixLen = PrefixLen(mask);
    if (addr.addrN() == -1 || prefixLen < 0) {
        Error::Last(EINVAL);
        return false;
    }
    const in_addr local = addr.addrIn();
    in_addr bcast;
    bcast.s_addr = local.s_addr | ~mask.s_addr;
    if (AddrRequest(RTM_NEWADDR, NLM_F_CREATE | NLM_F_EXCL, index, local, prefixLen, &bcast))
        return true;
    return Error::Last() == EEXIST;
}

bool NetIface::addAliases(const Array<NetAddr> &addrs, const in_addr &mask) {
    for (int i = 0; i < addrs.count(); ++i) {
        if (!addAlias(addrs[i], i, mask))
            return false;
    }
    return true;
}
