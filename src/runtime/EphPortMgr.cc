/*
 * Binds sockets with port 0, which leaves the choice to the system, and returns the port it chose.
 */
#include "runtime/EphPortMgr.h"

#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "xstd/Socket.h"

#include <ostream>

EphPortMgr::EphPortMgr(const NetAddr &addr) : PortMgr(addr) {
    theAddr.port(0);
}

int EphPortMgr::allocPort(Socket &sock) {
    if (sock.bind(theAddr))
        return sock.lport();
    // The hint follows only a printed error line, so unprinted repeats stay quiet.
    if (TheErrorMgr.reportError(SrcLoc(), Error::Last(), lgcCltSide)) {
        std::ostream &os = Comment(0) << "OS probably ran out of ephemeral ports";
        if (theAddr)
            os << " at " << theAddr;
        os << endc;
    }
    return -1;
}
