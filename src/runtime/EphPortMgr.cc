#include "runtime/EphPortMgr.h"

#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/LogCat.h"
#include "xstd/Socket.h"

#include <ostream>

EphPortMgr::EphPortMgr(const NetAddr &addr) : PortMgr(addr) {
    theAddr.port(0);
}

// The port is known only once connect has chosen it, and nothing asks for it.
int EphPortMgr::allocPort(Socket &sock) {
    if (sock.bindHost(theAddr))
        return 0;
    if (TheErrorMgr.reportError(SrcLoc(), Error::Last(), lgcCltSide)) {
        std::ostream &os = Comment(0) << "OS probably ran out of ephemeral ports";
        if (theAddr)
            os << " at " << theAddr;
        os << endc;
    }
    return -1;
}
