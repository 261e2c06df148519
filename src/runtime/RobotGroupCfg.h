// What the robots of one Robot record share, without depending on the language.
#ifndef TYXA_RUNTIME_ROBOTGROUPCFG_H
#define TYXA_RUNTIME_ROBOTGROUPCFG_H

#include "runtime/PopModelCfg.h"
#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/NetAddr.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <memory>
#include <optional>

// The record's plain settings, which its robots read as they are; members the record
// does not give keep their defaults.
struct RobotGroupSettings {
    FileLoc loc; // of the record, where refused settings are reported
    String kind;
    bool active = true;       // launches by itself: no req_rate, or a positive one
    int32_t waitXactLmt = -1; // -1: no limit
    NetAddr peerHttp;
    NetAddr peerIcp;
    int32_t icpPort = -1;
    Time launchWin;
    double publicInterest = -1.0;
    double recurrence = -1.0;
    double embedRecur = -1.0;
    bool uniqueUrls = false;
};

// The application fills it from the record; members the record does not give stay empty.
struct RobotGroupCfg {
    RobotGroupSettings settings;
    std::optional<PopModelCfg> popModel;
    std::unique_ptr<RndDistr> reqTypeSel; // over the request kinds; null when unset
    Array<NetAddr> origins;               // empty when unset
    std::unique_ptr<RndDistr> originSel;  // over origins; null when unset
};

#endif
