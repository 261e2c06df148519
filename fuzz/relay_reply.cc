// Bytes a hostile origin sends back to the proxy's fetch, relayed to a robot as they arrive:
// the fetch's header checks and body, the distribution point and the reply the proxy pours
// from its own content, containers with embedded tags included. A robot's request goes to
// the proxy's server over loopback; the origin is this program's own listener, which writes
// the input in the reads it chooses (HttpFuzz) and then closes. The relayed reply must end
// and never carry more body than its Content-Length.
#include "FuzzSetup.h"
#include "HttpFuzz.h"
#include "base/ResetFarm.h"
#include "client/Client.h"
#include "client/IcpCltXact.h"
#include "proxy/DistrPoint.h"
#include "proxy/PxyCltXact.h"
#include "proxy/PxySrvXact.h"
#include "runtime/RepHttpHdr.h"
#include "runtime/ReqHttpHdr.h"
#include "server/Server.h"
#include "support/proxy/PxyApp.h"
#include "support/xstd/LoopbackClient.h"
#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/SelectScanner.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// the longest wait for one step of a transfer, however loaded the host is
const Time TheStepTout(10, 0);

int Listener = -1; // the origin
int SrvPort = 0;
int PxyPort = 0;
// The proxy and its robot's fetches have an address of their own, whose ephemeral ports
// the other programs on the host cannot use up.
constexpr uint32_t PxyAddr = 0x7f000005; // 127.0.0.5

// a non-blocking loopback socket bound to a free port of the address; its port in port
int BoundSocket(const uint32_t addr, int &port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(addr);
    socklen_t len = sizeof(sa);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&sa), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &len) != 0)
        std::abort();
    port = ntohs(sa.sin_port);
    return fd;
}

std::string CfgText(const int srvPort, const int pxyPort) {
    return "Content cImg = { kind = \"img\"; mime = { type = \"image/gif\"; };\n"
           "  size = const(300Byte); cachable = 100%; };\n"
           "Content cHtml = { kind = \"html\"; mime = { type = \"text/html\"; };\n"
           "  size = const(2KB); cachable = 50%; may_contain = [ cImg ];\n"
           "  embedded_obj_cnt = const(8); };\n"
           "Server S = { kind = \"s\"; contents = [ cHtml, cImg ]; addresses = [ '127.0.0.1:" +
           std::to_string(srvPort) +
           "' ]; };\n"
           "Robot XR = { kind = \"xr\"; origins = S.addresses; req_rate = 0/sec; };\n"
           "Server XS = { kind = \"xs\"; contents = [ cHtml, cImg ]; };\n"
           "Proxy X = { kind = \"x\"; addresses = [ '127.0.0.5:" +
           std::to_string(pxyPort) +
           "' ]; client = XR; server = XS; cache = { capacity = 1MB; }; };\n"
           "use(S, X);\n";
}

void Parse(const std::string &text) {
    char fname[] = "/tmp/relay_reply-XXXXXX";
    const int fd = ::mkstemp(fname);
    if (fd < 0)
        std::abort();
    ::close(fd);
    std::ofstream(fname) << text;
    {
        WkxPp pp(fname);
        WkxParser parser(pp, WkxSemx::TheSemantics);
        parser.parse();
    }
    std::remove(fname);
}

// one scan that waits for nothing
void Pump() {
    const Time noWait(0, 0);
    TheFileScanner->scan(0, &noWait);
    Clock::Update();
    DistrPoint::NotifyWaitingPoints();
}

// what failed and the system's error, then the run stops as a finding
[[noreturn]] void Fail(const char *what) {
    std::perror((std::string("relay_reply: ") + what).c_str());
    std::abort();
}

// The robot's end: the bytes the proxy relays, until it closes.
class Robot {
public:
    Robot() : theFd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        // The robot may close first and leave its connection in TIME_WAIT. The port is
        // chosen at connect, which sees those connections, not at bind, which does not.
        const int on = 1;
        sockaddr_in own = {};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(NextLoopbackClient(2));
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(PxyAddr);
        sa.sin_port = htons(static_cast<uint16_t>(PxyPort));
        if (::setsockopt(theFd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof(on)) != 0 ||
            ::bind(theFd, reinterpret_cast<sockaddr *>(&own), sizeof(own)) != 0 ||
            (::connect(theFd, reinterpret_cast<sockaddr *>(&sa), sizeof(sa)) != 0 &&
             errno != EINPROGRESS))
            Fail("the robot cannot connect");
        // the proxy accepts while it runs
        const Time deadline = TheClock.time() + TheStepTout;
        pollfd pfd = {theFd, POLLOUT, 0};
        while (::poll(&pfd, 1, 0) == 0 && TheClock.time() < deadline)
            Pump();
        int err = 0;
        socklen_t len = sizeof(err);
        if (!(pfd.revents & POLLOUT) ||
            ::getsockopt(theFd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
            errno = err ? err : ETIMEDOUT;
            Fail("the proxy does not take the robot's connection");
        }
    }
    ~Robot() { ::close(theFd); }
    Robot(const Robot &) = delete;
    Robot &operator=(const Robot &) = delete;

    void send(const std::string &req) {
        if (::send(theFd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size()))
            std::abort();
    }
    void read() {
        char buf[65536];
        ssize_t n = 0;
        while ((n = ::recv(theFd, buf, sizeof(buf), 0)) > 0)
            theGot.append(buf, static_cast<size_t>(n));
        if (n == 0)
            closed = true;
    }

    std::string theGot;
    bool closed = false;

private:
    int theFd;
};

// The origin's side of the relayed fetch, whose request has the mark: accepted, its request
// read whole; -1 when none came. Other fetches, such as the proxy's robot following a
// redirect for itself once its reader is gone, are closed unanswered.
int AcceptFetch(const std::string &mark) {
    std::vector<std::pair<int, std::string>> conns; // descriptor (-1 once done), request
    int fetch = -1;
    const Time deadline = TheClock.time() + TheStepTout;
    while (fetch < 0 && TheClock.time() < deadline) {
        Pump();
        const int fd = ::accept4(Listener, nullptr, nullptr, SOCK_NONBLOCK);
        if (fd >= 0)
            conns.emplace_back(fd, std::string());
        for (auto &[cfd, req] : conns) {
            if (cfd < 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(cfd, buf, sizeof(buf), 0);
            if (n > 0)
                req.append(buf, static_cast<size_t>(n));
            const bool whole = req.find("\r\n\r\n") != std::string::npos;
            if (whole && fetch < 0 && req.find(mark) != std::string::npos) {
                fetch = cfd;
                cfd = -1;
            } else if (whole || n == 0) {
                ::close(cfd);
                cfd = -1;
            }
        }
    }
    for (const auto &conn : conns) {
        if (conn.first >= 0)
            ::close(conn.first);
    }
    return fetch;
}

// the body after a relayed header never exceeds the header's Content-Length
void CheckRelayed(const std::string &got) {
    const size_t end = got.find("\r\n\r\n");
    if (end == std::string::npos)
        return;
    const std::string hdr = got.substr(0, end + 2);
    const std::string field = "\r\nContent-Length: ";
    const size_t at = hdr.find(field);
    if (at == std::string::npos)
        return;
    const long len = std::strtol(hdr.c_str() + at + field.size(), nullptr, 10);
    if (static_cast<long>(got.size() - end - 4) > len)
        __builtin_trap();
}

int TheName = 0; // a fresh object for every input, so that no cached copy answers it

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MuteStreams();
    Listener = BoundSocket(INADDR_LOOPBACK, SrvPort);
    if (::listen(Listener, 16) != 0)
        std::abort();
    const int probe = BoundSocket(PxyAddr, PxyPort);
    ::close(probe);
    Parse(CfgText(SrvPort, PxyPort));
    Clock::Update();
    ReqHttpHdr::Configure();
    RepHttpHdr::Configure();
    UseScanner<SelectScanner>();
    static ObjFarm<CltXact> fetches(std::make_unique<ResetFarm<CltXact, PxyCltXact>>());
    static ObjFarm<IcpCltXact> queries(std::make_unique<ResetFarm<IcpCltXact>>());
    Client::SetXactFarm(&fetches, &queries);
    static ObjFarm<SrvXact> replies(std::make_unique<ResetFarm<SrvXact, PxySrvXact>>());
    Server::SetXactFarm(&replies);
    static PxyApp app;
    app.configureAll();
    app.startAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const HttpFuzz::Input in = HttpFuzz::Split(data, size);
    TheName = TheName % 0x7fffffff + 1;
    char path[64];
    std::snprintf(path, sizeof(path), "/w00000001.00000002:00000003/t01/_%08x", TheName);
    // the relayed request carries it, unlike the proxy robot's own fetches
    char xact[64];
    std::snprintf(xact, sizeof(xact), "X-Xact: 00000001.00000002:00000003 0000000a.0000000b:%08x",
                  TheName);
    const std::string origin = "127.0.0.1:" + std::to_string(SrvPort);
    Robot robot;
    robot.send("GET http://" + origin + path + " HTTP/1.0\r\nHost: " + origin +
               "\r\nX-Target: " + origin + "\r\n" + xact + "\r\n\r\n");
    const int fetch = AcceptFetch(xact);
    if (fetch < 0)
        __builtin_trap(); // a miss is fetched
    int32_t sent = 0;
    auto write = [&](const int32_t end) {
        if (end <= sent)
            return;
        // the proxy may have closed already: what it did not take is lost
        const ssize_t n =
            ::send(fetch, in.msg.get() + sent, static_cast<size_t>(end - sent), MSG_NOSIGNAL);
        sent = n > 0 ? sent + static_cast<int32_t>(n) : end;
    };
    for (const int32_t end : in.readEnds) {
        write(end);
        for (int i = 0; i < 4; ++i) {
            Pump();
            robot.read();
        }
    }
    // the origin closes first, so that the fetch's port is never left waiting in TIME_WAIT
    write(in.msgSize);
    ::close(fetch);
    const Time deadline = TheClock.time() + TheStepTout;
    while (TheClock.time() < deadline && !robot.closed) {
        Pump();
        robot.read();
    }
    if (!robot.closed)
        __builtin_trap(); // the relayed reply ends with its fetch
    CheckRelayed(robot.theGot);
    return 0;
}
