/*
 * Turns an interval's statistics record into one fixed-size datagram. The constructor connects a
 * non-blocking UDP socket, and whether that socket is open is the only on/off state: send returns
 * at once when it is closed. Otherwise makeMsg fills a message in host byte order from the record,
 * the clock and process-wide counters, and send converts it in place, stores it into a stack image
 * and writes that.
 */
#include "runtime/StatusNotifier.h"

#include "base/OLogTimeStamp.h"
#include "base/StatIntvlRec.h"
#include "runtime/Comment.h"
#include "runtime/StatusMsg.h"
#include "xstd/Clock.h"
#include "xstd/Error.h"

#include <ostream>

StatusNotifier::StatusNotifier(const String &aLabel, const NetAddr &anAddr)
    : theLabel(aLabel), theAddr(anAddr) {
    if (theSock.create(AF_INET, SOCK_DGRAM, 0) && theSock.connect(theAddr) &&
        theSock.blocking(false))
        return;
    // Taken before the console output and the close, either of which may overwrite the last system
    // error.
    const Error err = Error::Last();
    Comment(2) << "warning: cannot connect to " << theAddr
               << " to send monitoring messages; possible cause: " << err << endc;
    if (theSock.isOpen())
        theSock.close();
}

StatusMsg StatusNotifier::makeMsg(const StatIntvlRec &rec, const int logCat) const {
    StatusMsg msg(theLabel);
    msg.theStart = TheStartTime;
    msg.theSent = TheClock.time();

    // Without replies the mean is -1 ms instead of a division by zero; a sum of 900 over 3 replies
    // gives 300 ms.
    const AggrStat rptm = rec.repTmAggr();
    // the mean of int32 samples fits an int32
    const int meanMs = rptm.count() ? static_cast<int>(rptm.sum() / rptm.count()) : -1;
    msg.theRespTime = Time::Msec(meanMs);

    msg.theReqRate = MantExp(rec.reqRate());
    msg.theRepRate = MantExp(rec.repRate());
    const double durationSec = rec.theDuration.secd();
    // an unset duration is no more a divisor than a zero one
    msg.theBandwidth =
        MantExp(rec.theDuration > Time(0, 0) ? rec.repSzAggr().sum() / durationSec : -1.0);
    msg.theHitRatio = MantExp(rec.theBasic.objRatio());
    msg.theConnUse = MantExp(rec.theConnUse.mean());
    msg.theErrRatio = MantExp(rec.errRatio());

    msg.theXactCount = TheOLogTimeStamp.theXactCount;
    msg.theErrCount = TheOLogTimeStamp.theErrCount;
    msg.theSockCount = Socket::TheOpenCount;
    msg.theLogCat = logCat;
    return msg;
}

void StatusNotifier::send(const StatIntvlRec &rec, const int logCat) {
    if (!active())
        return;
    StatusMsg msg = makeMsg(rec, logCat);
    msg.hton();
    char image[StatusMsg::TheSize];
    msg.store(image);
    theSock.write(image, sizeof(image));
}
