/*
 * Keeps one record per client and server pair in a flat list that is searched from the front by
 * address. The list is written as one log entry, a count followed by the links; reading builds a
 * separate list first and merges it only if the whole entry was good. Merging changes just the
 * size histograms of a pair already known, so counts seen at both ends are not added up. The
 * report prints the links in list order and then their sum.
 */
#include "probe/ProbeStatMgr.h"

#include "base/ILog.h"
#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/Global.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

namespace {

Global<ProbeStatMgr> TheProbeStatMgrStore;

} // namespace

ProbeStatMgr &TheProbeStatMgr = TheProbeStatMgrStore.place();
GlobalLife &TheProbeStatMgrLife = TheProbeStatMgrStore;

// a link record holds at least its words and two empty histograms
static const int32_t TheMinLinkSize = 4 * 5 + 2 * (4 * 3 + 4 + 1 + 4 * 2) + 4 * 6;

void ProbeStatMgr::addLinks(const Array<NetAddr> &clts, const Array<NetAddr> &srvs) {
    for (int c = 0; c < clts.count(); ++c) {
        for (int s = 0; s < srvs.count(); ++s)
            linkStats(clts[c], srvs[s]);
    }
}

ProbeLinkStat *ProbeStatMgr::find(const NetAddr &clt, const NetAddr &srv) {
    // a peer may send links without an address; they match nothing
    if (!clt.hasHost() || !srv.hasHost())
        return nullptr;
    for (int i = 0; i < theLinks.count(); ++i) {
        ProbeLink &link = *theLinks[i];
        if (link.clt == clt && link.srv == srv)
            return &link.stats;
    }
    return nullptr;
}

ProbeLinkStat &ProbeStatMgr::linkStats(const NetAddr &clt, const NetAddr &srv) {
    const bool cltHost = clt.hasHost();
    const bool srvHost = srv.hasHost();
    // Without a host find() returns null each time, so repeated calls would append more and more
    // records for the same pair.
    Assert(cltHost && srvHost);
    if (ProbeLinkStat *const stats = find(clt, srv))
        return *stats;
    // Each link is its own heap object, so the returned reference stays valid while the list
    // grows; it ends with clear().
    theLinks.append(std::make_unique<ProbeLink>(clt, srv));
    return theLinks.last()->stats;
}

void ProbeStatMgr::store(OLog &log) const {
    log.begEntry(lgProbeStats);
    log.putInt(theLinks.count());
    for (int i = 0; i < theLinks.count(); ++i)
        theLinks[i]->store(log);
    log.endEntry();
}

bool ProbeStatMgr::load(ILog &log) {
    const LogEntryHdr hdr = log.begEntry();
    if (hdr.theTag != lgProbeStats || hdr.theCat != 0) {
        std::cerr << log.name() << ": expected a probe statistics entry, got " << hdr << std::endl;
        return false;
    }
    Array<std::unique_ptr<ProbeLink>> loaded;
    // The least size of one link is 20 + 2 * 25 + 24 = 94 bytes. The loop also stops once the log
    // goes bad, so a count larger than the data does not keep it appending.
    const int32_t count = log.getCount(TheMinLinkSize);
    for (int32_t i = 0; i < count && log.good(); ++i) {
        loaded.append(std::make_unique<ProbeLink>());
        loaded.last()->load(log);
    }
    // The state is taken before the entry is closed, and the entry is closed whether or not it
    // read whole.
    const bool whole = log.good();
    log.endEntry();
    if (!whole) {
        std::cerr << log.name() << ": damaged probe statistics; skipped" << std::endl;
        return false;
    }
    for (int i = 0; i < loaded.count(); ++i)
        merge(*loaded[i]);
    return true;
}

namespace {

// The pause before a log of another version lets a person read the warning; a
// collector reading a peer's answer has nobody to wait for.
class ImageILog : public ILog {
protected:
    void pause(int32_t) override {}
};

} // namespace

bool ProbeStatMgr::loadImage(const std::string &image, const String &name) {
    // Declared before the log, which gets a pointer to it, so the stream is destroyed after its
    // reader.
    std::istringstream in(image);
    ImageILog log;
    return log.open(name, &in) && load(log);
}

// an empty histogram from a peer says nothing about the link
static void MergeSizes(Histogram &local, const Histogram &loaded) {
    // With 1000 local samples, a loaded histogram of 400 replaces the local one, while one of 0,
    // 1000 or 1200 leaves it alone.
    if (loaded.stats().count() > 0 && loaded.stats().count() < local.stats().count())
        local = loaded;
}

void ProbeStatMgr::merge(const ProbeLink &loaded) {
    if (ProbeLinkStat *const local = find(loaded.clt, loaded.srv)) {
        MergeSizes(local->readSizes, loaded.stats.readSizes);
        MergeSizes(local->writeSizes, loaded.stats.writeSizes);
        return;
    }
    theLinks.append(std::make_unique<ProbeLink>(loaded));
}

std::ostream &ProbeStatMgr::ReportLine(std::ostream &os, const int number, const ProbeLink &link) {
    return os << std::right << std::fixed << std::setprecision(2) << std::setw(5) << number << ' '
              << ' ' << std::setw(21) << ProbeLink::AddrText(link.clt) << ' ' << std::setw(21)
              << ProbeLink::AddrText(link.srv) << ' ' << std::setw(7) << link.stats.inMbps() << ' '
              << std::setw(7) << link.stats.outMbps() << ' ' << std::setw(5) << link.stats.connCount
              << ' ' << std::setw(5) << link.stats.errCount << '\n';
}

std::ostream &ProbeStatMgr::report(std::ostream &os) const {
    os << std::right << "#link " << ' ' << std::setw(21) << "client_address" << ' ' << std::setw(21)
       << "server_address" << ' ' << std::setw(7) << "inMbps" << ' ' << std::setw(7) << "outMbps"
       << ' ' << std::setw(5) << "conn" << ' ' << std::setw(5) << "err" << '\n';
    // The total is a link of its own with placeholder addresses, so it prints through ReportLine()
    // in the same columns. Its number 0 sets it apart from the links, which count from 1.
    ProbeLink total(NetAddr("any", -1), NetAddr("any", -1));
    for (int i = 0; i < theLinks.count(); ++i) {
        ReportLine(os, i + 1, *theLinks[i]);
        total.stats += theLinks[i]->stats;
    }
    os << '\n';
    return ReportLine(os, 0, total);
}
