// Text with a use-counted buffer shared by copies until one of them writes.
#ifndef TYXA_XSTD_STRING_H
#define TYXA_XSTD_STRING_H

#include <iosfwd>
#include <sstream>

class StrBuf;

// A String without a buffer is unset; a set empty String holds one NUL byte.
class String {
public:
    String() = default;
    String(const char *text); // a null text leaves the String unset
    String(const String &other);
    String(String &&other) noexcept;
    ~String();

    String &operator=(const String &other);
    String &operator=(String &&other) noexcept;
    String &operator=(const char *text);

    // true when set, empty or not
    explicit operator bool() const { return theBuf != nullptr; }

    const char *cstr() const;
    int len() const;

    const char *chr(char c) const;
    const char *rchr(char c) const;
    const char *find(const char *sub) const;

    // a set String of the bytes [beg, min(end, len()))
    String operator()(int beg, int end) const;

    // both set and byte for byte equal; an unset String equals nothing
    bool operator==(const String &other) const;
    bool operator==(const char *text) const;
    bool operator!=(const String &other) const { return !(*this == other); }
    bool operator!=(const char *text) const { return !(*this == text); }

    // appends size bytes, adding a NUL unless the last appended byte is one
    String &append(const char *buf, int size);
    String &operator+=(const String &other);
    String &operator+=(char c);

    // gives this String its own copy of a shared buffer
    void unshare();
    // grows the buffer to at least size bytes in place, without unsharing
    void reserve(int size);
    // replaces the buffer with a new one of exactly size bytes for the caller to fill
    char *alloc(int size);

    std::ostream &print(std::ostream &os) const;

private:
    void attach(StrBuf *buf);
    void letGo();

    StrBuf *theBuf = nullptr;
};

String operator+(const String &a, const String &b);

inline std::ostream &operator<<(std::ostream &os, const String &s) {
    return s.print(os);
}

// the text an in-memory stream has collected
String Stream2String(const std::ostringstream &os);

// Walks the pieces of a String between delimiter characters.
class StrIter {
public:
    StrIter(const String &aStr, char aDelim);

    // true while a piece remains
    explicit operator bool() const { return theStart && *theStart; }

    void next();
    StrIter &operator++() {
        next();
        return *this;
    }

    String token() const;
    const char *tokenBeg() const { return theStart; }
    const char *tokenEnd() const { return thePos; }

private:
    void scan();

    String theStr;
    const char *theStart = nullptr;
    const char *thePos = nullptr;
    char theDelim;
};

#endif
