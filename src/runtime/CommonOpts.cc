#include "runtime/CommonOpts.h"

#include "runtime/globals.h"
#include "xstd/Rnd.h"
#include "xstd/SelectScanner.h"

#include <iostream>
#include <memory>

Global<CommonOpts> TheOpts;

// Members are built in their declaration order, whatever the order here, so a new option takes its
// usage position from the header; keep both lists alike.
CommonOpts::CommonOpts()
    : help(this, "help", "list of options"), version(this, "version", "package version info"),
      hostType(this, "host_type", "package build environment info"),
      verbLvl(this, "verb_lvl <int>", "console verbosity level", 0),
      dump(this, "dump <list>", "dump request/replies/errors headers/bodies to console"),
      dumpSize(this, "dump_size <size>", "limit size of individual msg dump", 1024),
      notify(this, "notify <addr>", "send notifications to a [remote] monitoring program",
             NetAddr()),
      label(this, "label <str>", "run label", String()),
      fdLimit(this, "fd_limit <int>", "decrease default fd limit", -1),
      config(this, "config <file>", "configuration file name", String()),
      cfgDirs(this, "cfg_dirs <list>", "directories to search for cfg files"),
      console(this, "console <file>", "redirect console output", "-"),
      log(this, "log <file>", "log file for samples", String()),
      logBufSize(this, "log_buf_size <size>", "buffer size for binary log", -1),
      sampleLog(this, "sample_log <file>", "detailed binary log file", String()),
      sampleLogBufSize(this, "sample_log_buf_size <size>", "buffer size for sample log", -1),
      statsCycle(this, "stats_cycle <time>", "statistics cycle length", Time(5, 0)),
      syncPhases(this, "sync_phases <bool>", "synchronize phases among remote processes", true),
      fileScan(this, "file_scan <poll|select>", "system call to use for scanning ready files",
               std::make_unique<SelectScanner>()),
      prioritySched(this, "priority_sched <int>", "priority level for urgent socket operations", 5),
      fakeHosts(this, "fake_hosts <list>", "use given addresses, do not lookup real interfaces"),
      idleTout(this, "idle_tout <time>", "exit after inactivity timeout", Time()),
      localRngSeed(this, "local_rng_seed <int>", "per-process r.n.g. seed", 1),
      globalRngSeed(this, "global_rng_seed <int>", "per-test r.n.g. seed", 1),
      uniqueWorld(this, "unique_world <bool>", "use URL set that is unique across runs", true) {}

bool CommonOpts::ValidSeed(const IntOpt &opt, const char *const which) {
    const int32_t seed = opt.value();
    if (seed <= 0) {
        std::cerr << *ThePrgName << ": " << which << " r.n.g. seed must be positive; got: " << seed
                  << std::endl;
        return false;
    }
    // the generators cannot take their own modulus ("max")
    if (!RndGen::ValidSeed(seed)) {
        std::cerr << *ThePrgName << ": " << which
                  << " r.n.g. seed must be smaller than 2147483647; got: " << seed << std::endl;
        return false;
    }
    return true;
}

bool CommonOpts::validate() const {
    if (!ValidSeed(localRngSeed, "local") || !ValidSeed(globalRngSeed, "global"))
        return false;

    const Time &cycle = statsCycle.value();
    if (cycle <= Time(0, 0)) {
        std::cerr << *ThePrgName << ": the stats cycle length must be positive; got: " << cycle
                  << std::endl;
        return false;
    }

    if (!fileScan.value()) {
        std::cerr << *ThePrgName << ": the file scanner (e.g. `select' or `poll') must be specified"
                  << std::endl;
        return false;
    }

    if (prioritySched.value() < 1) {
        std::cerr << *ThePrgName
                  << ": priority scheduling level must be positive; got: " << prioritySched.value()
                  << std::endl;
        return false;
    }

    if (!config.value() || !config.value().len()) {
        std::cerr << *ThePrgName << ": configuration file must be specified (see --config option)"
                  << std::endl;
        return false;
    }

    return true;
}
