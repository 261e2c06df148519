// The 112-byte status datagram a traffic program sends for each statistics interval.
#ifndef TYXA_RUNTIME_STATUSMSG_H
#define TYXA_RUNTIME_STATUSMSG_H

#include "xstd/MantExp.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>

// The fields hold host or network byte order as hton and ntoh leave them; the image
// copies each field as it stands, so a message is converted with hton before it is
// stored for the wire and with ntoh after it is loaded from it.
class StatusMsg {
public:
    static constexpr int32_t TheKind = 1;
    static constexpr int TheSize = 112;
    static constexpr int TheLabelSize = 16;

    // an unset label gives a label of zero bytes
    explicit StatusMsg(const String &label = String());

    // every int32 field; the label is raw bytes and stays as it is
    void hton();
    void ntoh();

    // writes TheSize bytes
    void store(char *image) const;
    // false, leaving the message alone, unless size is exactly TheSize
    bool load(const char *image, int size);

    int32_t theKind;
    int32_t theSize;
    char theLabel[TheLabelSize]; // no NUL when the label has 16 bytes or more
    Time theStart;               // when the process started
    Time theSent;
    Time theRespTime; // the interval's mean reply time
    MantExp theReqRate;
    MantExp theRepRate;
    MantExp theBandwidth; // reply bytes per second
    MantExp theHitRatio;  // by objects, 0 to 1
    MantExp theConnUse;   // transactions per connection
    MantExp theErrRatio;
    int32_t theXactCount; // since the process started
    int32_t theErrCount;  // since the process started
    int32_t theSockCount;
    int32_t theLogCat;

private:
    using Swap = uint32_t (*)(uint32_t);
    void convert(Swap swap);
};

#endif
