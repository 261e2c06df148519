/*
 * Logs both times and the flag as 17 bytes, modification time first.
 */
#include "base/ObjTimes.h"

#include "base/OLog.h"

void ObjTimes::store(OLog &log) const {
    log.putInt(theLmt.tv_sec);
    log.putInt(theLmt.tv_usec);
    log.putInt(theExp.tv_sec);
    log.putInt(theExp.tv_usec);
    log.putFlag(theShowLmt);
}
