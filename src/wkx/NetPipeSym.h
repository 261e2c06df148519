// A network-pipe description that use() keeps: the "NetPipe" record.
#ifndef TYXA_WKX_NETPIPESYM_H
#define TYXA_WKX_NETPIPESYM_H

#include "wkx/HostsBasedSym.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <memory>

// Members after addresses: kind (string), packet_delay (time_distr),
// bandwidth (bwidth), packet_loss (float), queue_packet_size (int),
// queue_byte_size (size), outgoing (bool).
class NetPipeSym : public HostsBasedSym {
public:
    NetPipeSym();
    NetPipeSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "NetPipe", besides what a hosts-based record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    String kind() const;
    RndDistr *packetDelay() const;
    // bits per second, kept within 0 and 2147483647
    bool bandwidth(int &bps) const;
    bool packetLoss(double &prob) const;
    bool queuePacketSize(int &size) const;
    // bytes; a size that an int cannot hold ends the run with a
    // configuration error
    bool queueByteSize(int &size) const;
    // an unset outgoing describes a pipe in both directions
    bool outgoing() const;
    bool incoming() const;
};

#endif
