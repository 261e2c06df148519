/*
 * Maps descriptors to connections through an array indexed by descriptor, with null for a free
 * slot. Adding and deleting share one lookup that asserts what the slot holds beforehand, which
 * catches double adds.
 */
#include "runtime/ConnIdx.h"

#include "runtime/Connection.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

static Global<ConnIdx> TheConnIdxStore;
GlobalLife &TheConnIdxLife = TheConnIdxStore;
ConnIdx &TheConnIdx = TheConnIdxStore.place();

void ConnIdx::limit(const int n) {
    Assert(count() <= n);
    if (theSlots.capacity() < n)
        theSlots.resize(n);
    while (theSlots.count() < n)
        theSlots.append(nullptr);
}

Connection *ConnIdx::at(const int fd) const {
    Assert(fd >= 0 && fd < count());
    Connection *const conn = theSlots[fd];
    Assert(conn);
    return conn;
}

void ConnIdx::add(Connection *conn) {
    slot(conn, nullptr) = conn;
}

void ConnIdx::del(Connection *conn) {
    // The slot is found through the socket's descriptor, so this comes before the connection is
    // closed.
    slot(conn, conn) = nullptr;
}

Connection *&ConnIdx::slot(Connection *conn, Connection *val) {
    Assert(conn);
    const int fd = conn->sock().fd();
    Assert(fd >= 0 && fd < count());
    Connection *&res = theSlots[fd];
    Assert(res == val);
    return res;
}
