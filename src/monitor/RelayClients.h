// The relay's listeners, in the order records are handed to them.
#ifndef TYXA_MONITOR_RELAYCLIENTS_H
#define TYXA_MONITOR_RELAYCLIENTS_H

#include "monitor/RelayClient.h"
#include "xstd/FileScanner.h"
#include "xstd/Global.h"

#include <memory>
#include <vector>

// A dropped listener leaves an empty slot that the next one takes before the list grows.
class RelayClients {
public:
    void add(std::unique_ptr<RelayClient> client);
    // hands the bytes to every listener; those that cannot take them are dropped
    void relay(const char *bytes, int count);
    // the listener must be in the list
    void drop(RelayClient *client);
    void clear() { theClients.clear(); }

    // slots, empty ones included
    int slotCount() const { return static_cast<int>(theClients.size()); }

private:
    std::vector<std::unique_ptr<RelayClient>> theClients;
};

// listeners release their reservations when destroyed, so the scanner outlives the list
extern Global<RelayClients> TheRelayClients;
static GlobalUse TheRelayClientsUse(TheRelayClients);

#endif
