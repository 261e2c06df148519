// Connections by descriptor, so that scanner notices, which carry only a descriptor, find them.
#ifndef TYXA_RUNTIME_CONNIDX_H
#define TYXA_RUNTIME_CONNIDX_H

#include "xstd/Array.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>

class Connection;

class ConnIdx {
public:
    int count() const { return theSlots.count(); }

    // n slots from now on; never fewer than before
    void limit(int n);

    // the connection in the descriptor's slot; asserted to be there
    Connection *at(int fd) const;

    // the connection's slot is empty
    void add(Connection *conn);
    // the connection's slot holds it
    void del(Connection *conn);
    void check(Connection *conn) { slot(conn, conn); }

private:
    // the slot of conn's descriptor, asserted to hold val
    Connection *&slot(Connection *conn, Connection *val);

    Array<Connection *> theSlots;
};

// Every source file that includes this header holds a use of the index.
extern GlobalLife &TheConnIdxLife;
static GlobalUse TheConnIdxUse(TheConnIdxLife);

extern ConnIdx &TheConnIdx;

#endif
