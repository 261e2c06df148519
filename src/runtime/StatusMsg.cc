/*
 * Moves a status message between the object and its byte image. To send, hton() puts the numbers
 * in network order and store() writes them out; to receive, load() reads the image and ntoh()
 * restores host order. Between the two steps the fields hold swapped values on a little-endian
 * host and cannot be used as numbers. store(), load() and convert() list the fields by hand, so a
 * new number has to go into all three and into TheSize.
 */
#include "runtime/StatusMsg.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace {

// Field by field, so that no layout or padding of the class reaches the bytes.
class ImageWriter {
public:
    explicit ImageWriter(char *anImage) : thePos(anImage) {}

    void put(const int32_t v) {
        std::memcpy(thePos, &v, sizeof(v));
        thePos += sizeof(v);
    }
    void put(const Time &t) {
        put(t.tv_sec);
        put(t.tv_usec);
    }
    void put(const MantExp &me) {
        put(me.mant());
        put(me.exp());
    }
    void put(const char *bytes, const int size) {
        std::memcpy(thePos, bytes, static_cast<size_t>(size));
        thePos += size;
    }

private:
    char *thePos;
};

class ImageReader {
public:
    explicit ImageReader(const char *anImage) : thePos(anImage) {}

    int32_t getInt() {
        int32_t v = 0;
        std::memcpy(&v, thePos, sizeof(v));
        thePos += sizeof(v);
        return v;
    }
    Time getTime() {
        const int32_t sec = getInt();
        // The seconds are read into a variable first because the order in which arguments are
        // evaluated is not fixed.
        return Time(sec, getInt());
    }
    MantExp getMantExp() {
        const int32_t mant = getInt();
        return MantExp(mant, getInt());
    }
    void get(char *bytes, const int size) {
        std::memcpy(bytes, thePos, static_cast<size_t>(size));
        thePos += size;
    }

private:
    const char *thePos;
};

// Wrapped because htonl may be a macro on some platforms, while convert() needs a function to
// point to.
uint32_t HostToNet(const uint32_t v) {
    return htonl(v);
}

uint32_t NetToHost(const uint32_t v) {
    return ntohl(v);
}

} // namespace

StatusMsg::StatusMsg(const String &label)
    : theKind(TheKind), theSize(TheSize), theReqRate(0, 0), theRepRate(0, 0), theBandwidth(0, 0),
      theHitRatio(0, 0), theConnUse(0, 0), theErrRatio(0, 0), theXactCount(-1), theErrCount(-1),
      theSockCount(-1), theLogCat(0) {
    // Zeros fill up a short label. One of TheLabelSize bytes or more is cut there and has no
    // terminating zero in the image.
    std::memset(theLabel, 0, sizeof(theLabel));
    if (label)
        std::memcpy(theLabel, label.cstr(),
                    static_cast<size_t>(std::min(label.len(), TheLabelSize)));
}

void StatusMsg::hton() {
    convert(&HostToNet);
}

void StatusMsg::ntoh() {
    convert(&NetToHost);
}

void StatusMsg::convert(const Swap swap) {
    // On a little-endian host 1 becomes 16777216, and a second swap gives 1 again. theLabel is
    // left out below, since single bytes have no order.
    const auto word = [swap](const int32_t v) {
        return static_cast<int32_t>(swap(static_cast<uint32_t>(v)));
    };
    const auto time = [&word](Time &t) { t = Time(word(t.tv_sec), word(t.tv_usec)); };
    const auto mantExp = [&word](MantExp &me) { me = MantExp(word(me.mant()), word(me.exp())); };

    theKind = word(theKind);
    theSize = word(theSize);
    time(theStart);
    time(theSent);
    time(theRespTime);
    mantExp(theReqRate);
    mantExp(theRepRate);
    mantExp(theBandwidth);
    mantExp(theHitRatio);
    mantExp(theConnUse);
    mantExp(theErrRatio);
    theXactCount = word(theXactCount);
    theErrCount = word(theErrCount);
    theSockCount = word(theSockCount);
    theLogCat = word(theLogCat);
}

void StatusMsg::store(char *image) const {
    // The buffer must hold TheLabelSize bytes plus 96 for the numbers: six single ones, three
    // times and six MantExp values of two each, so 24 numbers of 4 bytes.
    ImageWriter w(image);
    w.put(theKind);
    w.put(theSize);
    w.put(theLabel, TheLabelSize);
    w.put(theStart);
    w.put(theSent);
    w.put(theRespTime);
    w.put(theReqRate);
    w.put(theRepRate);
    w.put(theBandwidth);
    w.put(theHitRatio);
    w.put(theConnUse);
    w.put(theErrRatio);
    w.put(theXactCount);
    w.put(theErrCount);
    w.put(theSockCount);
    w.put(theLogCat);
}

bool StatusMsg::load(const char *image, const int size) {
    // A wrong size leaves the message as it was.
    if (size != TheSize)
        return false;
    ImageReader r(image);
    // The reads must follow the order of the writes in store(), because the image carries no field
    // markers.
    theKind = r.getInt();
    theSize = r.getInt();
    r.get(theLabel, TheLabelSize);
    theStart = r.getTime();
    theSent = r.getTime();
    theRespTime = r.getTime();
    theReqRate = r.getMantExp();
    theRepRate = r.getMantExp();
    theBandwidth = r.getMantExp();
    theHitRatio = r.getMantExp();
    theConnUse = r.getMantExp();
    theErrRatio = r.getMantExp();
    theXactCount = r.getInt();
    theErrCount = r.getInt();
    theSockCount = r.getInt();
    theLogCat = r.getInt();
    return true;
}
