// Bytes read as status datagrams by the relay and as the relay's stream by the feeder.
#include "monitor/RrdFeeder.h"
#include "monitor/UdpRelay.h"
#include "runtime/StatusRelayRec.h"
#include "xstd/Clock.h"
#include "xstd/NetAddr.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Clock::Update(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const char *bytes = reinterpret_cast<const char *>(data);
    const int count = static_cast<int>(size);

    // the relay: one datagram, relayed only at its exact size
    char image[StatusRelayRec::TheSize];
    UdpRelay::MakeRecord(bytes, count, NetAddr("127.0.0.1", 9), TheClock.time(), image);

    // the feeder: the whole records at the start of its stream
    RrdFeeder feeder("fuzz.rrd", [](const std::string &) { return 0; });
    feeder.noteRecords(bytes, count);
    feeder.updateCommand();
    feeder.expireAgents();
    return 0;
}
