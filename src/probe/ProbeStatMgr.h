// The probe's links in creation order, their exchange image, merge and report.
#ifndef TYXA_PROBE_PROBESTATMGR_H
#define TYXA_PROBE_PROBESTATMGR_H

#include "probe/ProbeLink.h"
#include "xstd/Array.h"
#include "xstd/GlobalLife.h"
#include "xstd/GlobalUse.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class ILog;
class NetAddr;
class OLog;
class String;

// the tag of the image's one entry (log category 0)
static constexpr int32_t lgProbeStats = 256;

class ProbeStatMgr {
public:
    ProbeStatMgr() = default;
    ProbeStatMgr(const ProbeStatMgr &) = delete;
    ProbeStatMgr &operator=(const ProbeStatMgr &) = delete;

    // one link per pair not yet present: client by client, server by server
    void addLinks(const Array<NetAddr> &clts, const Array<NetAddr> &srvs);
    // the first link with equal addresses and ports; null when none, or when
    // either address is unset
    ProbeLinkStat *find(const NetAddr &clt, const NetAddr &srv);
    // find, or a new link at the end
    ProbeLinkStat &linkStats(const NetAddr &clt, const NetAddr &srv);

    int count() const { return theLinks.count(); }
    const ProbeLink &link(int idx) const { return *theLinks[idx]; }

    // the lgProbeStats entry
    void store(OLog &log) const;
    // Reads the next entry and merges its links, all or none: false, merging
    // nothing, when it is not an lgProbeStats entry or does not read whole.
    bool load(ILog &log);
    // load() of the image a peer sent, read as a binary log of that name; false
    // after a message when it does not read
    bool loadImage(const std::string &image, const String &name);
    // A link found here keeps its counts and times; per direction, a loaded
    // histogram with samples, but fewer than the local one, replaces it. Any
    // other link is appended.
    void merge(const ProbeLink &loaded);

    // the header, a line per link, an empty line and the total line
    std::ostream &report(std::ostream &os) const;

    void clear() { theLinks = Array<std::unique_ptr<ProbeLink>>(); }

private:
    static std::ostream &ReportLine(std::ostream &os, int number, const ProbeLink &link);

    Array<std::unique_ptr<ProbeLink>> theLinks;
};

// Every source file that includes this header holds a use of the links, so they
// outlive the static objects of those files.
extern GlobalLife &TheProbeStatMgrLife;
static GlobalUse TheProbeStatMgrUse(TheProbeStatMgrLife);

// the links of this process
extern ProbeStatMgr &TheProbeStatMgr;

#endif
