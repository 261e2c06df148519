// The phase position that each client process group last reported, for phase
// synchronisation across programs.
#ifndef TYXA_SERVER_CLTGRPGLOBMAP_H
#define TYXA_SERVER_CLTGRPGLOBMAP_H

#include "base/UniqId.h"
#include "xstd/Global.h"

#include <cstdint>
#include <vector>

// An open-addressing table that grows; peers name the groups, so past TheGroupCap
// new groups are dropped with one warning instead of growing without end.
class CltGrpGlobMap {
public:
    static constexpr int32_t TheInitSlots = 37;
    static constexpr int32_t TheGroupCap = 4096;

    CltGrpGlobMap();

    // the group's counter must be positive; may unlock a phase that waits for its peers
    void noteGroupPos(const UniqId &group, int32_t pos);

    // the smallest position among the groups; -1 before any reported
    int32_t minPos() const { return theMinPos; }
    int32_t count() const { return theCount; }
    int32_t capacity() const { return static_cast<int32_t>(theIndex.size()); }

private:
    struct Entry {
        UniqId group; // a cleared one marks an empty slot
        int32_t pos = -1;
    };

    // true with the group's slot, else false with the empty slot where it belongs
    bool find(const UniqId &group, int32_t &idx) const;
    void grow();
    void recalcMinPos();

    std::vector<Entry> theIndex;
    int32_t theCount = 0;
    int32_t theMinPos = -1;
    bool theDropWarned = false;
};

extern Global<CltGrpGlobMap> TheCltGrpGlobMap;
static GlobalUse TheCltGrpGlobMapUse(TheCltGrpGlobMap);

#endif
