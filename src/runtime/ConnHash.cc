#include "runtime/ConnHash.h"

#include "base/PlainFarm.h"
#include "runtime/Connection.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"
#include "xstd/NetAddr.h"

struct ConnHash::Node {
    Connection *conn = nullptr;
    Node *next = nullptr;
};

struct ConnHash::AddrQueue {
    Node *head = nullptr;
    Node *tail = nullptr;
    AddrQueue *next = nullptr; // in the bucket's chain
};

namespace {

constexpr int TheFreeCap = 1024;

struct Pools {
    PlainFarm<ConnHash::Node> nodes;
    PlainFarm<ConnHash::AddrQueue> queues;
};

Global<Pools> ThePools;

PlainFarm<ConnHash::Node> &NodePool() {
    return ThePools->nodes;
}

PlainFarm<ConnHash::AddrQueue> &QueuePool() {
    return ThePools->queues;
}

} // namespace

GlobalLife &TheConnHashPoolsLife = ThePools;

ConnHash::ConnHash(const int aCount) {
    if (aCount > 0)
        resize(aCount);
}

ConnHash::~ConnHash() {
    // Only queues and nodes go back to their pools; the connections themselves are left alone.
    for (int b = 0; b < theBuckets.count(); ++b) {
        while (AddrQueue *const q = theBuckets[b]) {
            while (Node *const node = q->head) {
                q->head = node->next;
                NodePool().put(node);
            }
            theBuckets[b] = q->next;
            QueuePool().put(q);
        }
    }
}

void ConnHash::resize(const int n) {
    Assert(!theConnCount);
    // Setting the low bit makes the count odd: 10 becomes 11, while 4 becomes 5 and is then raised
    // to 7.
    const int count = (n | 1) < 7 ? 7 : (n | 1);
    theBuckets.count(0);
    theBuckets.resize(count);
    theBuckets.count(count);
    for (int b = 0; b < count; ++b)
        theBuckets[b] = nullptr;
    NodePool().reserve(TheFreeCap);
    QueuePool().reserve(TheFreeCap);
}

ConnHash::AddrQueue *&ConnHash::bucket(const NetAddr &addr) {
    Assert(bucketCount() > 0);
    return theBuckets[static_cast<int>(static_cast<uint32_t>(addr.addrN()) %
                                       static_cast<uint32_t>(bucketCount()))];
}

bool ConnHash::find(const NetAddr &addr, Pos &pos) {
    for (pos = &bucket(addr); *pos; pos = &(*pos)->next) {
        if ((*pos)->head->conn->raddr() == addr)
            return true;
    }
    return false;
}

void ConnHash::add(Connection *conn) {
    Assert(conn);
    Pos pos = nullptr;
    // A miss leaves pos at the null link that ends the chain, so storing there appends the new
    // queue, which gets its first node below.
    if (!find(conn->raddr(), pos)) {
        *pos = QueuePool().get();
        **pos = AddrQueue();
    }
    Node *const node = NodePool().get();
    *node = Node();
    node->conn = conn;
    AddrQueue *const q = *pos;
    if (q->tail)
        q->tail->next = node;
    else
        q->head = node;
    q->tail = node;
    ++theConnCount;
}

Connection *ConnHash::pop(const Pos pos) {
    Assert(*pos);
    AddrQueue *const q = *pos;
    Node *const node = q->head;
    Connection *const conn = node->conn;
    q->head = node->next;
    if (!q->head)
        q->tail = nullptr;
    NodePool().put(node);
    --theConnCount;
    // Once the queue is dropped, pos designates the next one in the chain, which belongs to
    // another address, so a further pop needs a new find.
    if (!q->head)
        dropQueue(pos);
    return conn;
}

void ConnHash::del(Connection *conn) {
    Pos pos = nullptr;
    const bool held = find(conn->raddr(), pos);
    Assert(held);
    AddrQueue *const q = *pos;
    Node *prev = nullptr;
    Node *node = q->head;
    while (node && node->conn != conn) {
        prev = node;
        node = node->next;
    }
    Assert(node);
    (prev ? prev->next : q->head) = node->next;
    if (q->tail == node)
        q->tail = prev;
    NodePool().put(node);
    --theConnCount;
    if (!q->head)
        dropQueue(pos);
}

void ConnHash::dropQueue(const Pos pos) {
    AddrQueue *const q = *pos;
    *pos = q->next;
    QueuePool().put(q);
}
