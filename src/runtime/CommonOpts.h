// The command-line options that every traffic program shares, and their checks.
#ifndef TYXA_RUNTIME_COMMONOPTS_H
#define TYXA_RUNTIME_COMMONOPTS_H

#include "base/BoolOpt.h"
#include "base/DumpFlagsOpt.h"
#include "base/FileScanOpt.h"
#include "base/HelpOpt.h"
#include "base/HostTypeOpt.h"
#include "base/IntOpt.h"
#include "base/NetAddrOpt.h"
#include "base/OptGrp.h"
#include "base/SizeOpt.h"
#include "base/StrArrOpt.h"
#include "base/StrOpt.h"
#include "base/TimeOpt.h"
#include "base/VersionOpt.h"
#include "xstd/Global.h"

// Members in usage order: options register themselves as they are built.
class CommonOpts : public OptGrp {
public:
    CommonOpts();

    // first failure only: one line on the error stream after the program name
    bool validate() const override;

    HelpOpt help;
    VersionOpt version;
    HostTypeOpt hostType;
    IntOpt verbLvl;
    DumpFlagsOpt dump;
    SizeOpt dumpSize;
    NetAddrOpt notify;
    StrOpt label;
    IntOpt fdLimit;
    StrOpt config;
    StrArrOpt cfgDirs;
    StrOpt console;
    StrOpt log;
    SizeOpt logBufSize;
    StrOpt sampleLog;
    SizeOpt sampleLogBufSize;
    TimeOpt statsCycle;
    BoolOpt syncPhases;
    FileScanOpt fileScan;
    IntOpt prioritySched;
    StrArrOpt fakeHosts;
    TimeOpt idleTout;
    IntOpt localRngSeed;
    IntOpt globalRngSeed;
    BoolOpt uniqueWorld;

protected:
    // positive and acceptable to the random generators
    static bool ValidSeed(const IntOpt &opt, const char *which);
};

extern Global<CommonOpts> TheOpts;
static GlobalUse TheOptsUse(TheOpts);

#endif
