// Binary log reader: checks the header, walks the entries, survives damaged ones.
#ifndef TYXA_BASE_ILOG_H
#define TYXA_BASE_ILOG_H

#include "base/LogEntryHdr.h"
#include "base/OLogTimeStamp.h"
#include "xstd/Array.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <cstdint>
#include <iosfwd>

// Nothing read from the log is trusted: a read, string, count or array that
// would pass the end of the current entry breaks the entry instead. A broken
// entry reads as zeros and unset strings until endEntry; good() tells.
class ILog {
public:
    ILog() = default;
    ILog(const ILog &) = delete;
    ILog &operator=(const ILog &) = delete;
    virtual ~ILog() = default;

    const String &name() const { return theName; }
    // the last time-stamp entry read
    const OLogTimeStamp &timeStamp() const { return theTimeStamp; }

    // attaches a positionable stream (not owned) and reads the header;
    // exits with -2 when the header cannot be read or is too new
    void stream(const String &aName, std::istream *aStream);
    // stream() for bytes from a peer: false, after the same message, instead of the exit
    bool open(const String &aName, std::istream *aStream);

    // the next entry that is not a time stamp, positioned at its payload;
    // all -1 when the log ended or cannot be read further, tag 0 at the trailer
    LogEntryHdr begEntry();
    // positions the stream at the end of the current entry
    void endEntry();

    // false once a read failed or the current entry broke
    bool good() const;
    // the current entry holds what its record cannot have stored: a warning,
    // and the rest of the entry reads as zeros
    void breakEntry();

    void get(void *buf, int32_t n);
    int32_t getInt();
    bool getFlag();
    // a negative length breaks the entry
    String gets();
    Time getTime();
    double getDouble();
    // an integer array: in place when ints holds items, else appended
    void getInts(Array<int32_t> &ints);
    // a count of items that take at least itemSize bytes each; a negative
    // count or one the entry cannot hold breaks it and gives 0
    int32_t getCount(int32_t itemSize);

    // An array of records, each storing itemSize bytes at least: loaded in
    // place when the array holds items (the count must not exceed them), else
    // that many new items are appended and loaded.
    template <class Item> void getArray(Array<Item> &items, int32_t itemSize = 4);

protected:
    // the pause before reading a log of another version; tests do without it
    virtual void pause(int32_t msec);

    // false after a message when the header cannot be read or is too new
    bool readHeader();
    bool readHead(LogEntryHdr &hdr);
    bool readRaw(void *buf, int32_t n);
    void seek(int32_t offset);
    bool inEntry() const { return theEntryHdr.theSize > 0; }
    int64_t bytesLeft() const;

    std::istream *theStream = nullptr;
    String theName;
    int32_t theOffset = -1; // where the current entry ends
    LogEntryHdr theEntryHdr;
    OLogTimeStamp theTimeStamp;

    int32_t thePos = 0;    // offset of the next byte to read
    bool theEnded = false; // the trailer or another tag-less head was answered
};

template <class Item> void ILog::getArray(Array<Item> &items, const int32_t itemSize) {
    const int32_t cnt = getCount(itemSize);
    if (items.count()) {
        if (cnt > items.count()) {
            breakEntry();
            return;
        }
    } else {
        items.stretch(cnt);
    }
    for (int32_t i = 0; i < cnt && good(); ++i)
        items[i].load(*this);
}

#endif
