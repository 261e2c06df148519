// The ICP requester: hands out request numbers and routes replies to their requesters.
#ifndef TYXA_RUNTIME_ICPCLIENT_H
#define TYXA_RUNTIME_ICPCLIENT_H

#include "runtime/IcpBase.h"
#include "xstd/NetAddr.h"

#include <cstdint>
#include <vector>

class IcpClientUser;

// A reply reaches the requester of its number only when it comes from the
// peer that the query went to and names the requester's object.
class IcpClient : virtual public IcpBase {
public:
    // request numbers run from 1 to TheSlotCount - 1
    static constexpr int32_t TheSlotCount = 8192;

    IcpClient();

    // the number of the requester's next query to peer; it replaces any older holder
    int32_t addUser(IcpClientUser *user, const NetAddr &peer);
    // Empties the slot of the user's number unless a newer requester holds it;
    // the user forgets its number.
    void delUser(IcpClientUser *user);

    void noteReply(const IcpMsg &msg) override;
    int logCat() const override;

private:
    struct Slot {
        IcpClientUser *user = nullptr;
        NetAddr peer;
    };

    std::vector<Slot> theUsers;
    int32_t theLastReqNum = 0;
};

#endif
