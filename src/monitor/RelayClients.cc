/*
 * Owns the relay's listeners and passes each chunk of bytes to all of them. Slots are emptied, not
 * erased, so the vector keeps its size while relay() or drop() walks it.
 */
#include "monitor/RelayClients.h"

#include "xstd/Assert.h"

#include <utility>

Global<RelayClients> TheRelayClients;

void RelayClients::add(std::unique_ptr<RelayClient> client) {
    for (std::unique_ptr<RelayClient> &slot : theClients) {
        if (!slot) {
            slot = std::move(client);
            return;
        }
    }
    theClients.push_back(std::move(client));
}

void RelayClients::relay(const char *bytes, const int count) {
    for (std::unique_ptr<RelayClient> &slot : theClients) {
        if (slot && !slot->enqueue(bytes, count))
            slot.reset();
    }
}

void RelayClients::drop(RelayClient *client) {
    for (std::unique_ptr<RelayClient> &slot : theClients) {
        if (slot.get() == client) {
            // RelayClient::noteWriteReady() calls this on itself, so its object dies here and it
            // must return without touching a member.
            slot.reset();
            return;
        }
    }
    Assert(false);
}
