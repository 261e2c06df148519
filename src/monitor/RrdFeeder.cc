#include "monitor/RrdFeeder.h"

#include "base/AggrStat.h"
#include "runtime/StatusRelayRec.h"
#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Error.h"
#include "xstd/saturated.h"

#include <cerrno>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

// A sender silent for this long is dropped; the data sources in createCommand() have the same 90
// seconds as their heartbeat.
const Time RrdFeeder::TheExpiry(90, 0);
// Older records stay in the histories but do not enter the averages.
const Time RrdFeeder::TheUpdateSpan(60, 0);

// what a failed command leaves as the last error: system() sets none for a tool's status
static Error CommandFailed() {
    // Static, so the error is added once and not at each failure.
    static const Error err = Error::Add("database command failed");
    return err;
}

static int32_t ReplyMsec(const Time &t) {
    return SaturatedInt32(t.msec());
}

static int32_t HitPercent(const double ratio) {
    // Adding 0.5 makes a truncating conversion round: 0.456 becomes 46.1 and so 46 percent.
    return SaturatedInt32(ClampedInt64(ratio * 100 + 0.5));
}

// Makes the name one literal shell word. Inside single quotes only the quote itself is special, so
// it's becomes 'it'\''s', while -x becomes './-x'.
std::string RrdFeeder::ShellWord(const String &name) {
    std::string word = "'";
    // a quoted "-x" would still be an option to the tool
    if (name.len() && name.cstr()[0] == '-')
        word += "./";
    for (int i = 0; i < name.len(); ++i) {
        const char c = name.cstr()[i];
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

RrdFeeder::RrdFeeder(const String &database, Runner aRunner)
    : theDbWord(ShellWord(database)), theRunner(std::move(aRunner)) {}

RrdFeeder::~RrdFeeder() = default;

int RrdFeeder::RunShell(const std::string &command) {
    return std::system(command.c_str());
}

// On false, Error::Last() describes the failure for the caller to report.
bool RrdFeeder::run(const std::string &command) {
    // the tool's own output comes after what was printed so far
    std::cout.flush();
    std::clog.flush();
    // Cleared so that a value found after a result of -1 belongs to this call; that system error
    // is kept, and other failures get the generic one.
    errno = 0;
    const int result = theRunner(command);
    if (result == 0)
        return true;
    if (result != -1 || !errno)
        Error::Last(CommandFailed());
    return false;
}

std::string RrdFeeder::createCommand() const {
    // The create part runs only when the file does not exist, so collected data survives a
    // restart. With a step of 60 seconds the archives hold 1440 averages of one minute (a day),
    // 864 of five minutes (three days) and 168 of an hour (a week).
    return "test -f " + theDbWord + " || rrdtool create " + theDbWord +
           " --step 60 DS:xact:DERIVE:90:0:U DS:err:DERIVE:90:0:U DS:rt:GAUGE:90:0:10000"
           " DS:sock:GAUGE:90:0:U DS:dhr:GAUGE:90:0:100 RRA:AVERAGE:0.50:1:1440"
           " RRA:AVERAGE:0.50:5:864 RRA:AVERAGE:0.50:60:168";
}

bool RrdFeeder::createDatabase() {
    const std::string command = createCommand();
    std::clog << "executing: " << command << std::endl;
    return run(command);
}

uint64_t RrdFeeder::SenderKey(const int32_t addrN, const int32_t port) {
    return static_cast<uint64_t>(static_cast<uint32_t>(addrN)) << 32 | static_cast<uint32_t>(port);
}

const AgentHistory *RrdFeeder::history(const int32_t addrN, const int32_t port) const {
    const auto found = theHistories.find(SenderKey(addrN, port));
    return found == theHistories.end() ? nullptr : found->second.get();
}

int RrdFeeder::noteRecords(const char *const bytes, const int size) {
    const Time now = TheClock.time();
    int taken = 0;
    // An incomplete record at the end is not taken; the returned byte count tells the caller what
    // to drop from its buffer.
    for (; size - taken >= StatusRelayRec::TheSize; taken += StatusRelayRec::TheSize) {
        StatusRelayRec rec;
        rec.load(bytes + taken, StatusRelayRec::TheSize);
        rec.ntoh();
        // The receipt time by this host's clock, one value for the whole batch; expiry and
        // averaging go by it.
        rec.theRcvSec = now.tv_sec;
        rec.theRcvUsec = now.tv_usec;
        noteRecord(rec);
    }
    return taken;
}

void RrdFeeder::noteRecord(const StatusRelayRec &rec) {
    const uint64_t key = SenderKey(rec.theSenderAddr, rec.theSenderPort);
    auto found = theHistories.find(key);
    if (found == theHistories.end()) {
        if (theHistories.size() >= TheSenderCap) {
            if (!theCapWarned) {
                theCapWarned = true;
                std::cerr << "warning: more than " << TheSenderCap
                          << " senders report status; ignoring new ones until old ones expire"
                          << std::endl;
            }
            return;
        }
        found = theHistories.emplace(key, std::make_unique<AgentHistory>()).first;
    }
    found->second->add(rec);
}

void RrdFeeder::expireAgents() {
    const Time oldest = TheClock.time() - TheExpiry;
    for (auto h = theHistories.begin(); h != theHistories.end();) {
        if (oldest < h->second->newestTime())
            ++h;
        else
            h = theHistories.erase(h);
    }
}

std::string RrdFeeder::updateCommand() const {
    const Time since = TheClock.time() - TheUpdateSpan;
    AggrStat xacts, errs, socks;    // the newest record of each client-side sender
    AggrStat replyTimes, hitRatios; // every recent record of those senders
    for (const auto &sender : theHistories) {
        const AgentHistory *const h = sender.second.get();
        if (h->newest().theMsg.theLogCat != 1)
            continue;
        const StatusMsg &newest = h->newest().theMsg;
        xacts.record(newest.theXactCount);
        errs.record(newest.theErrCount);
        socks.record(newest.theSockCount);
        for (int j = 0; j < h->count(); ++j) {
            const StatusRelayRec &rec = h->record(j);
            if (Time(rec.theRcvSec, rec.theRcvUsec) < since)
                continue;
            replyTimes.record(ReplyMsec(rec.theMsg.theRespTime));
            hitRatios.record(HitPercent(rec.theMsg.theHitRatio.value()));
        }
    }
    if (!xacts.count())
        return std::string();

    // the tool takes only integers for the DERIVE counters
    const auto whole = [](const AggrStat &s) { return static_cast<int64_t>(s.sum()); };
    std::ostringstream os;
    os << std::fixed << std::setprecision(2) << "rrdtool update " << theDbWord
       << " --template xact:err:rt:sock:dhr N:" << whole(xacts) << ':' << whole(errs) << ':'
       << replyTimes.mean() << ':' << whole(socks) << ':' << hitRatios.mean();
    return os.str();
}

void RrdFeeder::rrdUpdate() {
    const std::string command = updateCommand();
    if (command.empty())
        return;
    std::cout << command << std::endl;
    // A failed update is reported and not repeated; the next call builds a new command from the
    // histories.
    if (!run(command))
        ReportError();
}

int RrdFeeder::historyCount() const {
    return static_cast<int>(theHistories.size());
}
