/*
 * Turns a query into one reply to its sender, repeating the object id and request number so that
 * the peer can match the two; the attached cache decides only the opcode.
 */
#include "runtime/IcpServer.h"

#include "runtime/ErrorMgr.h"
#include "runtime/IcpCache.h"
#include "runtime/IcpMsg.h"
#include "runtime/LogCat.h"
#include "xstd/Assert.h"

void IcpServer::cache(const IcpCache *const aCache) {
    Assert(!theCache);
    theCache = aCache;
}

void IcpServer::noteQuery(const IcpMsg &msg) {
    IcpMsg rep;
    rep.theAddr = msg.theAddr;
    rep.theOid = msg.theOid;
    rep.theReqNum = msg.theReqNum;
    if (!theCache)
        rep.theOpcode = IcpMsg::opDenied;
    else
        rep.theOpcode = theCache->cached(msg.theOid) ? IcpMsg::opHit : IcpMsg::opMissNoFetch;
    // A failed send is reported and the reply dropped, without a retry.
    if (!rep.sendTo(theSock))
        TheErrorMgr.reportError(SrcLoc(), Error::Last(), logCat());
}

int IcpServer::logCat() const {
    return lgcSrvSide;
}
