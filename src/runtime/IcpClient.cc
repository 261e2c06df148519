/*
 * Matches ICP replies to waiting requesters through a ring of numbered slots. addUser() fills the
 * next slot, noteReply() finds it again by the number the peer echoes, and delUser() empties it.
 */
#include "runtime/IcpClient.h"

#include "base/ObjId.h"
#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/IcpClientUser.h"
#include "runtime/IcpMsg.h"
#include "runtime/LogCat.h"
#include "xstd/Assert.h"

#include <ostream>

namespace {

// peers that do not echo request numbers are mentioned once per process
bool TheZeroReqNumWarned = false;

bool sameObject(const ObjId &a, const ObjId &b) {
    return a.world() == b.world() && a.viserv() == b.viserv() && a.name() == b.name();
}

} // namespace

IcpClient::IcpClient() : theUsers(TheSlotCount) {}

int32_t IcpClient::addUser(IcpClientUser *const user, const NetAddr &peer) {
    Assert(user);
    // After 8191 comes 1: number 0 is skipped because it marks peers that do not echo numbers.
    theLastReqNum = theLastReqNum + 1 >= TheSlotCount ? 1 : theLastReqNum + 1;
    theUsers[theLastReqNum] = Slot{user, peer};
    return theLastReqNum;
}

void IcpClient::delUser(IcpClientUser *const user) {
    Assert(user);
    const int32_t reqNum = user->reserv();
    Assert(0 <= reqNum && reqNum < TheSlotCount);
    Slot &slot = theUsers[reqNum];
    // Once the numbers have wrapped around, the slot may belong to a newer requester, which must
    // keep it.
    if (slot.user == user)
        slot = Slot();
    user->forgetReserv();
}

void IcpClient::noteReply(const IcpMsg &msg) {
    const int32_t reqNum = msg.theReqNum;
    // Numbers from 2^31 up arrive as negative values, hence the lower bound.
    if (reqNum < 0 || reqNum >= TheSlotCount) {
        TheErrorMgr.reportError(SrcLoc(), errIcpReqNum, logCat());
        return;
    }
    if (reqNum == 0) {
        if (!TheZeroReqNumWarned) {
            TheZeroReqNumWarned = true;
            Comment(1) << "warning: ICP peer " << msg.theAddr << " does not bounce reqnums" << endc;
        }
        return;
    }
    const Slot &slot = theUsers[reqNum];
    // The requester has already left, so a late reply is dropped without an error.
    if (!slot.user)
        return;
    if (slot.peer != msg.theAddr) {
        TheErrorMgr.reportError(SrcLoc(), errForeignIcpRep, logCat());
        return;
    }
    if (!sameObject(slot.user->oid(), msg.theOid)) {
        TheErrorMgr.reportError(SrcLoc(), errIcpBacklog, logCat());
        return;
    }
    // The requester may call delUser() from here, so slot must not be read afterwards.
    slot.user->noteIcpReply(msg);
}

int IcpClient::logCat() const {
    return lgcCltSide;
}
