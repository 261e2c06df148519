// Bytes read as status datagrams by the relay and as the relay's stream by the feeder.
#include "monitor/RrdFeeder.h"
#include "runtime/StatusMsg.h"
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
    StatusMsg msg;
    if (msg.load(bytes, count)) {
        msg.ntoh();
        StatusRelayRec rec;
        rec.set(msg, 1, 2, NetAddr("127.0.0.1", 9));
        rec.hton();
        char image[StatusRelayRec::TheSize];
        rec.store(image);
    }

    // the feeder: whole records from the stream, stamped with its own clock
    RrdFeeder feeder("fuzz.rrd", [](const std::string &) { return 0; });
    for (int pos = 0; pos + StatusRelayRec::TheSize <= count; pos += StatusRelayRec::TheSize) {
        StatusRelayRec rec;
        rec.load(bytes + pos, StatusRelayRec::TheSize);
        rec.ntoh();
        rec.theRcvSec = TheClock.time().tv_sec;
        rec.theRcvUsec = TheClock.time().tv_usec;
        feeder.noteRecord(rec);
    }
    feeder.updateCommand();
    feeder.expireAgents();
    return 0;
}
