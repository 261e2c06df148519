// A stream buffer over a fixed stretch of memory, so that a text is composed in place:
// what does not fit is dropped but counted, and the whole length stays known.
#ifndef TYXA_XSTD_SPACEBUF_H
#define TYXA_XSTD_SPACEBUF_H

#include <cstdint>
#include <streambuf>

class SpaceBuf : public std::streambuf {
public:
    SpaceBuf() = default;
    SpaceBuf(char *space, int32_t size) { reset(space, size); }

    // writes start at space again
    void reset(char *space, int32_t size);

    // the first byte written
    const char *data() const { return pbase(); }
    // the bytes that fit
    int32_t written() const { return static_cast<int32_t>(pptr() - pbase()); }
    // the bytes written or dropped
    int64_t wanted() const { return written() + theDropped; }
    bool overflowed() const { return theDropped > 0; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;

private:
    int64_t theDropped = 0;
};

#endif
