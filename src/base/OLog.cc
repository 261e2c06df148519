#include "base/OLog.h"

#include "base/BStream.h"
#include "xstd/Assert.h"
#include "xstd/MantExp.h"
#include "xstd/Time.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

OLog::OLog() {
    theBuf = std::make_unique<char[]>(static_cast<size_t>(theCapacity));
}

OLog::~OLog() {
    close();
}

void OLog::stream(const String &aName, std::unique_ptr<std::ostream> aStream) {
    Assert(!theStream && aStream);
    theName = aName;
    theStream = std::move(aStream);
    putHeader();
}

void OLog::copy(const char *data, const int32_t n) {
    std::memcpy(theBuf.get() + theSize, data, static_cast<size_t>(n));
    theSize += n;
    theOffset = static_cast<int32_t>(static_cast<uint32_t>(theOffset) + static_cast<uint32_t>(n));
}

void OLog::put(const void *data, const int32_t n) {
    if (!theStream || n <= 0)
        return;
    const char *bytes = static_cast<const char *>(data);
    if (static_cast<int64_t>(theSize) + n <= theCapacity) {
        copy(bytes, n);
        return;
    }
    // Fill the buffer, flush, then store the rest: with 65530 of 65536 bytes used and n = 10, 6
    // bytes go in first and 4 follow. An open entry is not flushed, so the buffer may still have
    // to grow.
    const int32_t room = theCapacity - theSize;
    copy(bytes, room);
    const int32_t size = n - room;
    flush(theSize);
    if (static_cast<int64_t>(theSize) + size > theCapacity)
        capacity(theSize + size);
    Assert(theSize + size <= theCapacity);
    copy(bytes + room, size);
}

void OLog::putInt(const int32_t v) {
    char buf[4];
    packInt32(v, buf);
    put(buf, sizeof(buf));
}

void OLog::putFlag(const bool flag) {
    const char byte = flag ? 1 : 0;
    put(&byte, 1);
}

void OLog::puts(const char *text, const int32_t length) {
    putInt(length);
    if (length > 0)
        put(text, length);
}

void OLog::puts(const String &text) {
    // The added 1 logs the terminating NUL too, so "abc" has the length 4.
    if (text)
        puts(text.cstr(), text.len() + 1);
    else
        puts(nullptr, 0);
}

void OLog::putInts(const int32_t *array, const int32_t count) {
    putInt(count);
    for (int32_t i = 0; i < count; ++i)
        putInt(array[i]);
}

void OLog::putTime(const Time &t) {
    putInt(t.tv_sec);
    putInt(t.tv_usec);
}

void OLog::putDouble(const double d) {
    const MantExp me(d);
    putInt(me.mant());
    putInt(me.exp());
}

void OLog::begEntry(const int32_t tag) {
    Assert(tag > 0);
    Assert(!theEntry);
    // Marked before the head is put, so that a flush inside putInt() keeps the head in the buffer.
    // The zero holds the place of the size.
    theEntry = theBuf.get() + theSize;
    theEntryTag = tag;
    putInt(0);
    putInt(tag);
}

void OLog::endEntry() {
    Assert(theEntry);
    Assert(theEntryTag > 0);
    const int32_t tag = theEntryTag;
    char *const entry = theEntry;
    theEntry = nullptr;
    theEntryTag = -1;
    // without a stream nothing was buffered, and nothing goes into the directory
    if (!theStream)
        return;
    // The size includes the 8-byte head: an entry holding one integer gets 12.
    packInt32(static_cast<int32_t>(theBuf.get() + theSize - entry), entry);
    if (tag >= theDir.count()) {
        const int32_t oldCount = theDir.count();
        theDir.stretch(tag + 1);
        std::fill(theDir.items() + oldCount, theDir.items() + tag + 1, 0);
    }
    // The sign tells a repeated tag from a unique one: entries of one tag ending at 100, 200 and
    // 300 set the slot to 100, then to -100, where it stays.
    int32_t &slot = theDir[tag];
    if (slot == 0)
        slot = theOffset;
    else if (slot > 0)
        slot = -slot;
}

void OLog::flush(const int32_t n) {
    if (!theStream)
        return;
    const int32_t readySz = theEntry ? static_cast<int32_t>(theEntry - theBuf.get()) : theSize;
    const int32_t entrySz = theSize - readySz;
    const int32_t size = std::min(n, readySz);
    if (size <= 0)
        return;
    // once a write failed the file has a hole: later bytes would only hide it
    if (!theWriteError) {
        theStream->write(theBuf.get(), size);
        theStream->flush();
        if (!*theStream) {
            theWriteError = Error::Last() ? Error::Last() : Error(EIO);
            ReportError();
        }
    }
    std::memmove(theBuf.get(), theBuf.get() + size, static_cast<size_t>(theSize - size));
    theSize -= size;
    // once every ready byte is out, only the open entry stays
    if (size == readySz)
        Assert(theSize == entrySz);
    if (theEntry)
        theEntry -= size;
}

void OLog::capacity(const int32_t aCap) {
    Assert(theCapacity);
    Assert(aCap >= theCapacity);
    int64_t newCap = theCapacity;
    // Doubles until strictly above aCap, so both 65536 and 70000 lead from 65536 to 131072.
    while (newCap <= aCap)
        newCap *= 2;
    Assert(newCap <= INT32_MAX);
    auto newBuf = std::make_unique<char[]>(static_cast<size_t>(newCap));
    std::memcpy(newBuf.get(), theBuf.get(), static_cast<size_t>(theSize));
    // theEntry points into the old buffer and must be rebased before that one is freed.
    if (theEntry)
        theEntry = newBuf.get() + (theEntry - theBuf.get());
    theBuf = std::move(newBuf);
    theCapacity = static_cast<int32_t>(newCap);
}

void OLog::close() {
    if (!theStream)
        return;
    // An unfinished entry has no size and no directory slot, so its bytes are cut off. Clearing
    // theEntry also lets the flush below write everything.
    if (theEntry) {
        const int32_t dropped = static_cast<int32_t>(theBuf.get() + theSize - theEntry);
        theSize -= dropped;
        theOffset =
            static_cast<int32_t>(static_cast<uint32_t>(theOffset) - static_cast<uint32_t>(dropped));
        theEntry = nullptr;
        theEntryTag = -1;
    }
    putTrailer();
    flush(theSize);
    theStream.reset();
}

void OLog::putHeader() {
    putInt(TheVersion); // this writer's version
    putInt(TheVersion); // the lowest reader version that can read it
    putInt(0);          // no extra header bytes
}

void OLog::putTrailer() {
    putInt(0); // the zero head that ends the entries
    putInt(0);
    putInts(theDir.items(), theDir.count());
    // Byte length of the directory just put, count word included: 6 slots give 28.
    putInt(4 + 4 * theDir.count());
}
