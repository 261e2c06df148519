// A stream buffer over a fixed stretch of memory: a reply header is composed in place,
// and what does not fit is counted, not written.
#ifndef TYXA_SERVER_HDRSPACEBUF_H
#define TYXA_SERVER_HDRSPACEBUF_H

#include <cstdint>
#include <streambuf>

class HdrSpaceBuf : public std::streambuf {
public:
    // writes start at space again
    void reset(char *space, int32_t size);

    // the first byte written
    const char *data() const { return pbase(); }
    int32_t written() const { return static_cast<int32_t>(pptr() - pbase()); }
    bool overflowed() const { return theDropped > 0; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;

private:
    int64_t theDropped = 0;
};

#endif
