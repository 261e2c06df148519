// The feeder's histories of senders and the round-robin database commands made from them.
#ifndef TYXA_MONITOR_RRDFEEDER_H
#define TYXA_MONITOR_RRDFEEDER_H

#include "monitor/AgentHistory.h"
#include "xstd/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class StatusRelayRec;

// Time comes from TheClock, which the program updates each loop step and tests set.
class RrdFeeder {
public:
    // runs a shell command, giving system()'s result
    using Runner = std::function<int(const std::string &command)>;

    // the senders remembered at once: records of newer ones are dropped until old ones expire
    static constexpr int TheSenderCap = 4096;
    static const Time TheExpiry;     // a sender silent this long is forgotten
    static const Time TheUpdateSpan; // the records an update averages

    // the database name as one shell word that no tool takes for an option
    static std::string ShellWord(const String &name);

    explicit RrdFeeder(const String &database, Runner aRunner = &RunShell);
    ~RrdFeeder();

    // prints and runs the create command, which leaves an existing database alone
    bool createDatabase();
    // a record of a new sender beyond TheSenderCap is dropped, with a warning the first time
    void noteRecord(const StatusRelayRec &rec);
    // notes every whole record at the start of a relay stream, stamped with this feeder's
    // clock so that expiry does not depend on the relay's; gives the bytes taken
    int noteRecords(const char *bytes, int size);
    void expireAgents();
    // prints and runs the update command when a client-side sender is known
    void rrdUpdate();

    std::string createCommand() const;
    // empty when no client-side sender is known
    std::string updateCommand() const;

    // live senders
    int historyCount() const;
    // null for an unknown sender
    const AgentHistory *history(int32_t addrN, int32_t port) const;

private:
    static int RunShell(const std::string &command);

    // the address (network byte order) and the port as one hash key
    static uint64_t SenderKey(int32_t addrN, int32_t port);

    bool run(const std::string &command);

    std::string theDbWord;
    Runner theRunner;
    std::unordered_map<uint64_t, std::unique_ptr<AgentHistory>> theHistories; // by SenderKey
    bool theCapWarned = false;
};

#endif
