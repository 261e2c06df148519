// Bytes a client sends to an origin server, over loopback to real servers of a
// configuration: the request checks, the worlds and phase positions it learns, redirects,
// If-Modified-Since and persistent connections with pipelined requests. Every reply the
// server sends is framed as its header says.
//
// The input's first byte picks the server (bit 0: server A with two content kinds and
// persistent connections, or server B that redirects), whether the client half-closes
// after its last byte (bit 1), and where its bytes are split in two writes (the rest, in
// 16-byte steps). "@@" in the request stands for the server's address.
#include "FuzzSetup.h"
#include "support/server/SrvEnv.h"
#include "support/xstd/LoopbackClient.h"

#include "runtime/Comment.h" // servers comment on their close at exit
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"
#include "xstd/Socket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

int ThePorts[2] = {-1, -1};
std::unique_ptr<SrvEnv> TheEnv;

std::string CfgText() {
    ThePorts[0] = FreePort();
    do
        ThePorts[1] = FreePort();
    while (ThePorts[1] == ThePorts[0]);
    return "Content cLm = { kind = \"lm\"; mime = { type = \"text/plain\"; };\n"
           "  size = const(100Byte); cachable = 100%;\n"
           "  obj_life_cycle = { birthday = const(0sec); length = const(1day); variance = 0%;\n"
           "    with_lmt = 100%; expires = [ now + const(1hour) ]; }; };\n"
           "Content cPlain = { kind = \"plain\"; size = const(50Byte); };\n"
           "Server SA = { kind = \"sa\"; contents = [ cLm, cPlain ];\n"
           "  addresses = [ '127.0.0.1:" +
           std::to_string(ThePorts[0]) +
           "' ]; pconn_use_lmt = const(3); };\n"
           "Server SB = { kind = \"sb\"; contents = [ cLm ];\n"
           "  rep_types = [ \"302 Found\": 50%, \"Basic\": 50% ];\n"
           "  pop_model = { pop_distr = popUnif(); hot_set_frac = 10%; hot_set_prob = 50%; };\n"
           "  addresses = [ '127.0.0.1:" +
           std::to_string(ThePorts[1]) + "' ]; };\n" + "use(SA, SB);\n";
}

// scans without waiting: loopback delivers at once
void RunServers() {
    const Time noWait(0, 0);
    TheFileScanner->scan(0, &noWait);
    Clock::Update();
}

// Runs the servers until the server closes or stops sending; false once it closed.
bool Exchange(Socket &conn, std::string &got) {
    for (int idle = 0; idle < 4;) {
        RunServers();
        char buf[65536];
        const ssize_t n = ::recv(conn.fd(), buf, sizeof(buf), MSG_DONTWAIT);
        if (n == 0)
            return false;
        if (n > 0) {
            got.append(buf, static_cast<size_t>(n));
            idle = 0;
        } else {
            ++idle;
        }
    }
    return true;
}

void Send(Socket &conn, const std::string &bytes) {
    if (!bytes.empty())
        ::send(conn.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// a reply that the server sends but does not frame as its header says
void CheckFraming(const std::string &bytes) {
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n\r\n", pos);
        if (end == std::string::npos)
            __builtin_trap(); // a header sent in part
        const std::string hdr = bytes.substr(pos, end + 2 - pos);
        if (hdr.compare(0, 9, "HTTP/1.0 ") != 0)
            __builtin_trap();
        const int status = std::atoi(hdr.c_str() + 9);
        const size_t cl = hdr.find("\r\nContent-Length: ");
        if (status == 304) {
            if (cl != std::string::npos)
                __builtin_trap();
            pos = end + 4;
            continue;
        }
        if ((status != 200 && status != 302) || cl == std::string::npos)
            __builtin_trap();
        const size_t len = std::strtoul(hdr.c_str() + cl + 18, nullptr, 10);
        if (bytes.size() - (end + 4) < len)
            __builtin_trap(); // a body cut short
        pos = end + 4 + len;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MuteStreams();
    TheEnv = std::make_unique<SrvEnv>(CfgText());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    if (!size)
        return 0;
    const int port = ThePorts[data[0] & 1];
    const bool halfClose = (data[0] & 2) != 0;
    const std::string addr = "127.0.0.1:" + std::to_string(port);
    std::string request(reinterpret_cast<const char *>(data + 1), size - 1);
    for (size_t p = 0; (p = request.find("@@", p)) != std::string::npos; p += addr.size())
        request.replace(p, 2, addr);
    const size_t split = std::min<size_t>((data[0] >> 2) * 16u, request.size());

    // each input closes first and leaves a connection in TIME_WAIT
    in_addr client = {};
    client.s_addr = htonl(NextLoopbackClient(1));
    Socket conn;
    if (!conn.create() || !conn.bindHost(NetAddr(client, 0)) ||
        !conn.connect(NetAddr("127.0.0.1", port)))
        return 0; // the host, not the server, is out of something

    std::string got;
    Send(conn, request.substr(0, split));
    bool open = Exchange(conn, got);
    if (open) {
        Send(conn, request.substr(split));
        if (halfClose)
            ::shutdown(conn.fd(), SHUT_WR);
        Exchange(conn, got);
    }
    conn.close();
    // the server notices the close and frees the connection
    for (int i = 0; i < 3; ++i)
        RunServers();
    CheckFraming(got);
    return 0;
}
