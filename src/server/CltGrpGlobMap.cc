/*
 * Tracks the last reported position of each client group in a hash table with linear probing, and
 * keeps the minimum over all groups. A report finds or creates the group's slot, updates the
 * minimum if needed, and then releases a phase waiting for its peers once that minimum reaches the
 * phase's position. Groups are not removed, so a probe can stop at the first empty slot.
 */
#include "server/CltGrpGlobMap.h"

#include "runtime/StatPhaseMgr.h"
#include "xstd/Assert.h"

#include <iostream>

Global<CltGrpGlobMap> TheCltGrpGlobMap;

CltGrpGlobMap::CltGrpGlobMap() : theIndex(TheInitSlots) {}

bool CltGrpGlobMap::find(const UniqId &group, int32_t &idx) const {
    const int32_t slots = capacity();
    const uint32_t h = static_cast<uint32_t>(group.hash());
    idx = static_cast<int32_t>(h % static_cast<uint32_t>(slots));
    for (int32_t probes = 0; probes < slots; ++probes) {
        const Entry &e = theIndex[idx];
        if (!e.group)
            return false;
        if (e.group == group)
            return true;
        idx = (idx + 1) % slots;
    }
    // the table grows before it fills
    Assert(false);
    return false;
}

void CltGrpGlobMap::grow() {
    // Sizes go from 37 to 75 to 151. The swap comes first, so that find probes the new, empty
    // table while the old entries are reinserted.
    std::vector<Entry> old(2 * theIndex.size() + 1);
    old.swap(theIndex);
    for (const Entry &e : old) {
        if (!e.group)
            continue;
        int32_t idx = -1;
        const bool found = find(e.group, idx);
        Assert(!found);
        theIndex[idx] = e;
    }
}

void CltGrpGlobMap::noteGroupPos(const UniqId &group, const int32_t pos) {
    Assert(group);
    int32_t idx = -1;
    if (!find(group, idx)) {
        if (theCount >= TheGroupCap) {
            if (!theDropWarned) {
                theDropWarned = true;
                std::cerr << "warning: more than " << TheGroupCap
                          << " client groups report phase positions; ignoring new ones"
                          << std::endl;
            }
            return;
        }
        // at most half full, so that probes stay short
        if (2 * (theCount + 1) > capacity()) {
            grow();
            const bool found = find(group, idx);
            Assert(!found);
        }
        Assert(!theIndex[idx].group);
        theIndex[idx].group = group;
        // Starting at -1 makes a new group's first position count as a move: with a minimum of 3,
        // a first report of 1 leads to a rescan and lowers it to 1.
        theIndex[idx].pos = -1;
        ++theCount;
    }

    Entry &e = theIndex[idx];
    if (e.pos != pos) {
        const int32_t oldPos = e.pos;
        e.pos = pos;
        // Only a group at or below the minimum can raise it by moving: with a minimum of 3, a move
        // from 5 to 6 skips the scan.
        if (oldPos <= theMinPos)
            recalcMinPos();
    }

    // Checked even when the position did not change, because the phase may have begun to wait
    // since the group's previous report.
    if (TheStatPhaseMgr.waitsForPeers() && theMinPos >= TheStatPhaseMgr.phaseSyncPos())
        TheStatPhaseMgr.phase()->unlockSync();
}

void CltGrpGlobMap::recalcMinPos() {
    // The first occupied slot replaces the old minimum unconditionally; otherwise the minimum
    // could never rise.
    bool first = true;
    for (const Entry &e : theIndex) {
        if (!e.group)
            continue;
        if (first || e.pos < theMinPos)
            theMinPos = e.pos;
        first = false;
    }
}
