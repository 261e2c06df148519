// Idle connections by remote address: per address a queue, oldest first.
#ifndef TYXA_RUNTIME_CONNHASH_H
#define TYXA_RUNTIME_CONNHASH_H

#include "xstd/Array.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>

class Connection;
class NetAddr;

// Buckets hold chains of address queues; queues and their nodes come from
// process-wide pools that keep up to 1024 idle ones each.
class ConnHash {
public:
    struct Node;
    struct AddrQueue;
    // designates a queue: the link that points at it (or at the end of its chain)
    using Pos = AddrQueue **;

    // no buckets until resize() when aCount is 0
    explicit ConnHash(int aCount = 0);
    ConnHash(const ConnHash &) = delete;
    ConnHash &operator=(const ConnHash &) = delete;
    ~ConnHash();

    int bucketCount() const { return theBuckets.count(); }
    int connCount() const { return theConnCount; }

    // an odd count, at least 7, of empty buckets; the hash must hold nothing
    void resize(int n);

    // true when addr has a queue, with pos at it; else pos at its chain's end
    bool find(const NetAddr &addr, Pos &pos);
    // appends at the tail of its address's queue
    void add(Connection *conn);
    // takes the head (idle longest) of the queue at pos
    Connection *pop(Pos pos);
    void del(Connection *conn);

private:
    AddrQueue *&bucket(const NetAddr &addr);
    // the empty queue at pos leaves its chain
    void dropQueue(Pos pos);

    Array<AddrQueue *> theBuckets;
    int32_t theConnCount = 0;
};

// Every source file that includes this header holds a use of the pools, so that
// hashes give their queues and nodes back before the pools go.
extern GlobalLife &TheConnHashPoolsLife;
static GlobalUse TheConnHashPoolsUse(TheConnHashPoolsLife);

#endif
