/*
 * Feeds a lifetime histogram and a use histogram from each recorded connection, and tags the pair
 * with its close kind. Store and load must keep the same field order, since the kind read first
 * decides whether the rest belongs to this item.
 */
#include "base/ConnCloseStatItem.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"

#include <ostream>

const char *ConnCloseStatItem::KindName(const int32_t kind) {
    switch (kind) {
    case 0:
        return "busy";
    case 1:
        return "idle_local";
    case 2:
        return "idle_foreign";
    default:
        return "other";
    }
}

ConnCloseStatItem::ConnCloseStatItem(const int32_t aKind) : theUse(0, 16383), theKind(aKind) {}

void ConnCloseStatItem::record(const Time &ttl, const int32_t uses) {
    theTtl.record(ttl);
    theUse.record(uses);
}

ConnCloseStatItem &ConnCloseStatItem::merge(const ConnCloseStatItem &i) {
    // Adding the samples of another kind would mix the categories under one label.
    Assert(theKind == i.theKind);
    theTtl += i.theTtl;
    theUse += i.theUse;
    return *this;
}

void ConnCloseStatItem::store(OLog &log) const {
    log.putInt(theKind);
    theUse.store(log);
    theTtl.store(log);
}

void ConnCloseStatItem::load(ILog &log) {
    const int32_t kind = log.getInt();
    // an item made for a kind holds that kind only, so that items merge by kind
    if (theKind < 0)
        theKind = kind;
    else if (kind != theKind)
        log.breakEntry();
    theUse.load(log);
    theTtl.load(log);
}

std::ostream &ConnCloseStatItem::report(std::ostream &os, const String &prefix) const {
    // With the prefix "conn." and kind 1, the two histograms report under "conn.idle_local.use."
    // and "conn.idle_local.ttl.".
    const String kindPrefix = prefix + KindName(theKind);
    theUse.report(os, kindPrefix + ".use.");
    return theTtl.report(os, kindPrefix + ".ttl.");
}
