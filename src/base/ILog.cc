/*
 * Reads a binary log entry by entry. open or stream checks the header first; a caller then repeats
 * begEntry, the get calls for the payload, and endEntry. thePos is the next byte to read and
 * theOffset the end of the current entry, and their difference bounds the reads made inside an
 * entry. A read past that bound puts the stream in its fail state, so further values come back as
 * zeros until a seek clears the state at an entry boundary.
 */
#include "base/ILog.h"

#include "base/BStream.h"
#include "base/OLog.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"
#include "xstd/MantExp.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

// Adds as unsigned because a damaged size could carry the sum past 32 bits, which is undefined for
// signed integers.
static int32_t AddOffset(const int32_t offset, const int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(n));
}

void ILog::stream(const String &aName, std::istream *aStream) {
    if (!open(aName, aStream))
        exitOnFatalError();
}

bool ILog::open(const String &aName, std::istream *aStream) {
    theStream = aStream;
    theName = aName;
    Assert(theStream);
    thePos = 0;
    return readHeader();
}

void ILog::pause(const int32_t msec) {
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
}

bool ILog::readHeader() {
    bool known = false;
    int32_t version = -1;
    int32_t lowest = -1;
    int32_t extra = -1;
    // The tests run left to right and stop at the first mismatch, so the version fields are read
    // only after both magic numbers and the zero have matched.
    if (getInt() == OLog::TheMagic1 && getInt() == OLog::TheMagic2 && getInt() == 0) {
        version = getInt();
        lowest = getInt();
        extra = getInt();
        known = good() && extra >= 0;
    }

    if (!known) {
        if (theStream->bad()) {
            const Error err = Error::Last();
            std::cerr << theName << ": read error; ";
            err.print(std::cerr, err.str());
            std::cerr << std::endl;
        } else {
            std::cerr << theName << ": unknown log file format" << std::endl;
        }
        return false;
    }

    if (lowest > OLog::TheVersion) {
        std::cerr << theName << ": log version " << version << '\n'
                  << theName << ": requires support for log version " << lowest << " or higher\n"
                  << theName << ": this program supports version " << OLog::TheVersion << std::endl;
        return false;
    }

    if (version != OLog::TheVersion) {
        std::cerr << theName << ": log version " << version << '\n'
                  << theName << ": this program supports version " << OLog::TheVersion << '\n'
                  << theName << ": continuing at your own risk..." << std::endl;
        pause(3000);
    }

    // Header bytes beyond the fields read above are passed over by their stated count, so a longer
    // header still leads to the first entry.
    if (extra > 0)
        seek(AddOffset(thePos, extra));
    return true;
}

bool ILog::good() const {
    return theStream && theStream->good();
}

int64_t ILog::bytesLeft() const {
    return static_cast<int64_t>(theOffset) - thePos;
}

void ILog::seek(const int32_t offset) {
    // clear has to come first, since seekg does nothing on a stream in its fail state.
    theStream->clear();
    theStream->seekg(offset);
    thePos = offset;
}

void ILog::breakEntry() {
    // Only the first break of an entry is reported: the failbit set below silences later calls.
    if (theStream->good()) {
        const int32_t where = inEntry() ? AddOffset(theOffset, -theEntryHdr.theSize) : thePos;
        std::clog << theName << ':' << where << ": warning: corrupted log entry: " << theEntryHdr
                  << std::endl;
    }
    theStream->setstate(std::ios::failbit);
}

bool ILog::readRaw(void *buf, const int32_t n) {
    if (n <= 0)
        return true;
    if (!good())
        return false;
    // The bound applies only inside an entry, so heads can be read between entries. With 8 bytes
    // left, a request for 12 breaks the entry without consuming anything.
    if (inEntry() && n > bytesLeft()) {
        breakEntry();
        return false;
    }
    if (!theStream->read(static_cast<char *>(buf), n))
        return false;
    thePos = AddOffset(thePos, n);
    return true;
}

bool ILog::readHead(LogEntryHdr &hdr) {
    char buf[LogEntryHdr::TheHeadSize];
    if (!readRaw(buf, sizeof(buf)))
        return false;
    hdr = LogEntryHdr(unpackInt32(buf), unpackInt32(buf + 4));
    return true;
}

LogEntryHdr ILog::begEntry() {
    theEntryHdr = LogEntryHdr();
    if (!theStream || theEnded)
        return theEntryHdr;
    theOffset = thePos;
    for (;;) {
        LogEntryHdr hdr;
        if (!readHead(hdr))
            return LogEntryHdr();

        if (hdr.theTag > 0 && !hdr.valid()) {
            std::clog << theName << ':' << theOffset << ": warning: corrupted log entry: " << hdr
                      << std::endl;
            const int32_t badOffset = theOffset;
            // only a plausible time stamp is trusted to start an entry again
            do {
                // Tries every following offset, as a damaged size gives no usable jump. The seek
                // is needed each time because readHead has moved on by a whole head. A bad head at
                // 100 and a match at 137 are reported as 37 bytes skipped.
                theOffset = AddOffset(theOffset, 1);
                seek(theOffset);
                if (!readHead(hdr))
                    return LogEntryHdr();
            } while (!(hdr.theTag == LogEntryHdr::TheTimeStampTag &&
                       hdr.theSize >= LogEntryHdr::TheHeadSize && hdr.theSize < 1024));
            std::clog << theName << ':' << theOffset << ": maybe recovered after skipping "
                      << (theOffset - badOffset) << " bytes: " << hdr << std::endl;
        }

        // theSize counts the head as well, so an entry at 100 with size 40 ends at 140.
        theOffset = AddOffset(theOffset, hdr.theSize);
        theEntryHdr = hdr;
        if (hdr.theTag <= 0) {
            // the trailer; nothing after it is an entry, so callers cannot loop on it
            theEnded = true;
            return hdr;
        }
        if (hdr.theTag != LogEntryHdr::TheTimeStampTag)
            return hdr;

        OLogTimeStamp stamp;
        stamp.load(*this);
        // A stamp that broke while loading leaves the previous one in force.
        if (good())
            theTimeStamp = stamp;
        seek(theOffset);
        // Without this the next head would count as part of the finished stamp, which has no bytes
        // left, and would break it.
        theEntryHdr = LogEntryHdr();
    }
}

// Goes to the recorded end whether the payload was read fully, partly or not at all, and so also
// recovers from a broken entry.
void ILog::endEntry() {
    if (theStream && theOffset >= 0)
        seek(theOffset);
    theEntryHdr = LogEntryHdr();
}

void ILog::get(void *buf, const int32_t n) {
    readRaw(buf, n);
}

int32_t ILog::getInt() {
    char buf[4];
    return readRaw(buf, sizeof(buf)) ? unpackInt32(buf) : 0;
}

bool ILog::getFlag() {
    char byte = 0;
    return readRaw(&byte, 1) && byte != 0;
}

String ILog::gets() {
    // This length includes the final NUL: "abc" is stored with length 4.
    const int32_t len = getInt();
    if (len == 0 || !good())
        return String();
    if (len < 0 || (inEntry() && len > bytesLeft())) {
        breakEntry();
        return String();
    }
    std::string bytes;
    if (!readChunked(*theStream, len, bytes))
        return String();
    thePos = AddOffset(thePos, len);
    // the NUL is forced: a damaged text must not run past its bytes
    bytes[static_cast<size_t>(len - 1)] = '\0';
    String text;
    text.append(bytes.data(), len);
    return text;
}

Time ILog::getTime() {
    const int32_t sec = getInt();
    const int32_t usec = getInt();
    return Time(sec, usec);
}

double ILog::getDouble() {
    const int32_t mant = getInt();
    const int32_t exp = getInt();
    return MantExp(mant, exp).value();
}

int32_t ILog::getCount(const int32_t itemSize) {
    Assert(itemSize > 0);
    const int32_t cnt = getInt();
    if (!good())
        return 0;
    // The product needs 64 bits: 1073741824 items of 4 bytes make 4294967296. Checking it before
    // any item is read keeps a damaged count from making callers grow their arrays.
    if (cnt < 0 || (inEntry() && static_cast<int64_t>(cnt) * itemSize > bytesLeft())) {
        breakEntry();
        return 0;
    }
    return cnt;
}

// An array that holds items keeps its size: with 5 items, a count of 3 leaves the last two as they
// were and a count of 6 breaks the entry. An empty array grows until the first failed read.
void ILog::getInts(Array<int32_t> &ints) {
    const int32_t cnt = getCount(4);
    if (ints.count()) {
        if (cnt > ints.count()) {
            breakEntry();
            return;
        }
        for (int32_t i = 0; i < cnt; ++i)
            ints[i] = getInt();
        return;
    }
    for (int32_t i = 0; i < cnt; ++i) {
        const int32_t v = getInt();
        if (!good())
            return;
        ints.append(v);
    }
}
