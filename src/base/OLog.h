// Binary log writer: tagged entries through a growing buffer, then a tag directory.
#ifndef TYXA_BASE_OLOG_H
#define TYXA_BASE_OLOG_H

#include "xstd/Array.h"
#include "xstd/Error.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class Time;

class OLog {
public:
    // "Tyxa" and "Log." as big-endian words; put by the program log around the header
    static constexpr int32_t TheMagic1 = 0x54797861;
    static constexpr int32_t TheMagic2 = 0x4C6F672E;
    // format version this writer produces and the lowest reader version it needs
    static constexpr int32_t TheVersion = 6;

public:
    OLog();
    OLog(const OLog &) = delete;
    OLog &operator=(const OLog &) = delete;
    virtual ~OLog();

    const String &name() const { return theName; }
    // log offset just past the last buffered byte
    int32_t offset() const { return theOffset; }
    int32_t capacity() const { return theCapacity; }
    // bytes waiting in the buffer
    int32_t size() const { return theSize; }
    bool opened() const { return static_cast<bool>(theStream); }
    // the first failed write; after it the file misses bytes and nothing more is written
    const Error &writeError() const { return theWriteError; }

    // takes ownership of the stream and puts the header
    void stream(const String &aName, std::unique_ptr<std::ostream> aStream);

    void put(const void *data, int32_t n);
    void putInt(int32_t v);
    void putFlag(bool flag);
    // length counts the terminating NUL that text must carry
    void puts(const char *text, int32_t length);
    // an unset text is the length 0 alone
    void puts(const String &text);
    void putInts(const int32_t *array, int32_t count);
    void putTime(const Time &t);
    void putDouble(double d);

    virtual void begEntry(int32_t tag);
    void endEntry();

    void flush(int32_t n);
    void capacity(int32_t aCap);
    void close();

protected:
    virtual void putHeader();
    virtual void putTrailer();

    void copy(const char *data, int32_t n);

    std::unique_ptr<std::ostream> theStream;
    String theName;
    std::unique_ptr<char[]> theBuf;
    int32_t theCapacity = 65536;
    int32_t theSize = 0;
    int32_t theOffset = 0;
    char *theEntry = nullptr; // start of the open entry in theBuf
    int32_t theEntryTag = -1;
    Array<int32_t> theDir; // by tag word: 0, end of the only entry, or minus the first end
    Error theWriteError;
};

#endif
