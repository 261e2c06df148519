// Ends the growth of the robots' working sets once a configured condition is met.
#ifndef TYXA_CLIENT_WSSFREEZER_H
#define TYXA_CLIENT_WSSFREEZER_H

#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

// Announces its goal when started (ieWssFill on the info channel) and, once, that
// freezing starts (ieWssFreeze). A process starts at most one.
class WssFreezer {
public:
    // the freezers started in this process
    static int32_t TheStartCount;

    // The freezer for working_set_length (set when not negative) or working_set_cap
    // (set when not negative); none without either. Both set: a message and exit -3.
    static std::unique_ptr<WssFreezer> Make(const Time &length, int cap);

    WssFreezer() = default;
    WssFreezer(const WssFreezer &) = delete;
    WssFreezer &operator=(const WssFreezer &) = delete;
    virtual ~WssFreezer();

    virtual void start();
    virtual std::ostream &printGoal(std::ostream &os) const = 0;

protected:
    void announceGoal();
    void freeze();
};

#endif
