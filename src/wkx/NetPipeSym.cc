#include "wkx/NetPipeSym.h"

#include "wkx/recordMembers.h"
#include "xstd/Assert.h"
#include "xstd/BigSize.h"
#include "xstd/cfgMessage.h"

#include <cstdint>
#include <ostream>

NetPipeSym::NetPipeSym() : HostsBasedSym("NetPipe") {
    theRec->add("string", "kind");
    theRec->add("time_distr", "packet_delay");
    theRec->add("bwidth", "bandwidth");
    theRec->add("float", "packet_loss");
    theRec->add("int", "queue_packet_size");
    theRec->add("size", "queue_byte_size");
    theRec->add("bool", "outgoing");
}

NetPipeSym::NetPipeSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : HostsBasedSym(aType, std::move(aRec)) {}

bool NetPipeSym::isA(const String &type) const {
    return type == "NetPipe" || HostsBasedSym::isA(type);
}

std::unique_ptr<SynSym> NetPipeSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String NetPipeSym::kind() const {
    return getString("kind");
}

RndDistr *NetPipeSym::packetDelay() const {
    return getDistr("packet_delay");
}

bool NetPipeSym::bandwidth(int &bps) const {
    double bytes = 0;
    if (!getBwidth("bandwidth", bytes))
        return false;
    // The member is in bytes and the result in bits: 1000 bytes per second gives 8000.
    const double bits = bytes * 8;
    // The range is settled before the cast, since converting an out-of-range double to int is
    // undefined. Written as a negation, the test also sends NaN to 0. At 300000000 bytes, the
    // 2400000000 bits become 2147483647.
    if (!(bits > 0))
        bps = 0;
    else if (bits > INT32_MAX)
        bps = INT32_MAX;
    else
        bps = static_cast<int>(bits);
    return true;
}

bool NetPipeSym::packetLoss(double &prob) const {
    return getDouble("packet_loss", prob);
}

bool NetPipeSym::queuePacketSize(int &size) const {
    return getInt("queue_packet_size", size);
}

bool NetPipeSym::queueByteSize(int &size) const {
    BigSize bytes;
    if (!getSize("queue_byte_size", bytes))
        return false;
    if (bytes.cnt() != 0) {
        cfgMessage(loc()) << "queue_byte_size is too large: " << bytes;
        cfgExit();
    }
    size = bytes.byte();
    return true;
}

bool NetPipeSym::outgoing() const {
    // This initial value is the answer for an unset member, which is why the result of getBool is
    // ignored.
    bool out = true;
    getBool("outgoing", out);
    return out;
}

bool NetPipeSym::incoming() const {
    bool out = false;
    // True when the member is unset or false, so an unset pipe is both incoming and outgoing.
    return !getBool("outgoing", out) || !out;
}
