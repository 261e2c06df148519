// What the servers of one Server record share, without depending on the language.
#ifndef TYXA_RUNTIME_SERVERGROUPCFG_H
#define TYXA_RUNTIME_SERVERGROUPCFG_H

#include "runtime/PopModelCfg.h"
#include "runtime/ServerContentCfg.h"
#include "xstd/FileLoc.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <memory>
#include <optional>

// The application fills it from the record; members the record does not give stay empty.
struct ServerGroupCfg {
    FileLoc loc; // of the record, where refused settings are reported
    String kind;
    bool namesRedirects = false; // rep_types names "302 Found"
    std::optional<PopModelCfg> popModel;
    std::unique_ptr<RndDistr> repTypeSel;       // over the reply types; null when unset
    std::unique_ptr<ServerContentCfg> contents; // the record's content kinds
};

#endif
