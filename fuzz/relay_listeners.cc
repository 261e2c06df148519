// The status relay's listeners coming and going while datagrams arrive, over loopback: the
// relay accepts, hands each status message to every listener, and drops those that close
// or cannot keep up, in whatever order the input chooses.
//
// The input is a list of steps, by the step byte's value modulo 5: 0 connects a listener
// (with a small receive buffer when bit 3 is set), 1 closes one, 2 sends the datagram that
// follows it (a length byte, then that many bytes; a length byte of 255 stands for a status
// message's size, so one seed message can be repeated), 3 runs the relay's loop, 4 reads
// what a listener has been sent. Bits 3 and up pick the listener.
#include "FuzzSetup.h"
#include "monitor/RelayClient.h"
#include "monitor/RelayClients.h"
#include "monitor/TcpAcceptor.h"
#include "monitor/UdpRelay.h"
#include "runtime/StatusMsg.h"
#include "support/xstd/FreePort.h"
#include "xstd/Clock.h"
#include "xstd/FileScanner.h"
#include "xstd/NetAddr.h"
#include "xstd/PollScanner.h"
#include "xstd/Socket.h"

#include <sys/socket.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t TheListenerLimit = 8;

int ThePort = -1;
std::unique_ptr<TcpAcceptor> TheAcceptor;
std::unique_ptr<UdpRelay> TheRelay;

void RunLoop() {
    const Time noWait(0, 0);
    for (int i = 0; i < 3; ++i) {
        Clock::Update();
        TheFileScanner->scan(0, &noWait);
        TheAcceptor->checkResume();
    }
}

// a listener's end of its connection, which reads and drops what it has been sent
struct Listener {
    Socket sock;

    void drain() {
        char buf[4096];
        while (::recv(sock.fd(), buf, sizeof(buf), MSG_DONTWAIT) > 0) {
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    MuteStreams();
    UseScanner<PollScanner>();
    ThePort = FreePort();
    if (ThePort < 0)
        __builtin_trap();
    TheAcceptor = std::make_unique<TcpAcceptor>(ThePort);
    TheRelay = std::make_unique<UdpRelay>(ThePort);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const NetAddr relayAddr("127.0.0.1", ThePort);
    Socket sender;
    if (!sender.create(AF_INET, SOCK_DGRAM, 0))
        __builtin_trap();
    std::vector<std::unique_ptr<Listener>> listeners;

    size_t pos = 0;
    while (pos < size) {
        const uint8_t step = data[pos++];
        const size_t pick = step >> 3;
        switch (step % 5) {
        case 0: {
            if (listeners.size() >= TheListenerLimit)
                break;
            auto l = std::make_unique<Listener>();
            if (!l->sock.create())
                __builtin_trap();
            if (step & 8) {
                const int small = 256;
                ::setsockopt(l->sock.fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
            }
            if (l->sock.connect(relayAddr))
                listeners.push_back(std::move(l));
            break;
        }
        case 1:
            if (!listeners.empty())
                listeners.erase(listeners.begin() +
                                static_cast<std::ptrdiff_t>(pick % listeners.size()));
            break;
        case 2: {
            if (pos >= size)
                break;
            const size_t want = data[pos] == 255 ? StatusMsg::TheSize : data[pos];
            ++pos;
            const size_t len = std::min(want, size - pos);
            sender.sendTo(data + pos, static_cast<int>(len), relayAddr, 0);
            pos += len;
            RunLoop();
            break;
        }
        case 3:
            RunLoop();
            break;
        default:
            if (!listeners.empty())
                listeners[pick % listeners.size()]->drain();
        }
    }
    RunLoop();
    for (auto &l : listeners)
        l->drain();
    TheRelayClients->clear();
    if (RelayClient::TheListenerCount != 0)
        __builtin_trap();
    return 0;
}
