/*
 * Packs a received status message and five 4-byte words into a flat image and reads them back.
 * After set, hton comes before store; on the way in, load comes before ntoh. Position alone
 * identifies a word in the image, so store and load must list the words in the same order.
 */
#include "runtime/StatusRelayRec.h"

#include "xstd/NetAddr.h"

#include <arpa/inet.h>

#include <cstring>

void StatusRelayRec::set(const StatusMsg &msg, const int32_t rcvSec, const int32_t rcvUsec,
                         const NetAddr &sender) {
    theMsg = msg;
    theRcvSec = rcvSec;
    theRcvUsec = rcvUsec;
    theSenderAddr = sender.addrN();
    theSenderPort = sender.port();
    theListenerCount = -1;
}

void StatusRelayRec::hton() {
    theMsg.hton();
    for (int32_t *word : {&theRcvSec, &theRcvUsec, &theSenderPort, &theListenerCount})
        *word = static_cast<int32_t>(htonl(static_cast<uint32_t>(*word)));
}

void StatusRelayRec::ntoh() {
    theMsg.ntoh();
    for (int32_t *word : {&theRcvSec, &theRcvUsec, &theSenderPort, &theListenerCount})
        *word = static_cast<int32_t>(ntohl(static_cast<uint32_t>(*word)));
}

void StatusRelayRec::store(char *image) const {
    theMsg.store(image);
    // The words take offsets 112, 116, 120, 124 and 128, which ends the image at 132 bytes.
    char *pos = image + StatusMsg::TheSize;
    for (const int32_t word :
         {theRcvSec, theRcvUsec, theSenderAddr, theSenderPort, theListenerCount}) {
        std::memcpy(pos, &word, sizeof(word));
        pos += sizeof(word);
    }
}

bool StatusRelayRec::load(const char *image, const int size) {
    if (size != TheSize)
        return false;
    // The result can be ignored: the size passed is the one size that the message accepts.
    theMsg.load(image, StatusMsg::TheSize);
    const char *pos = image + StatusMsg::TheSize;
    for (int32_t *word :
         {&theRcvSec, &theRcvUsec, &theSenderAddr, &theSenderPort, &theListenerCount}) {
        std::memcpy(word, pos, sizeof(*word));
        pos += sizeof(*word);
    }
    return true;
}
