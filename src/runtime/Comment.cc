#include "runtime/Comment.h"

#include "xstd/Assert.h"
#include "xstd/Clock.h"
#include "xstd/Global.h"
#include "xstd/gadgets.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <ostream>
#include <streambuf>

int TheCommentLevel = 0;
int TheVerbLevel = 0;

namespace {

// A fixed buffer that never allocates; what does not fit is dropped, and the stream
// stays good so that the rest of the message and later messages compose as usual.
class CommentBuf : public std::streambuf {
public:
    CommentBuf() { rewind(); }

    // the text so far, NUL-terminated
    const char *text() {
        *pptr() = '\0';
        return pbase();
    }
    int32_t length() const { return static_cast<int32_t>(pptr() - pbase()); }

    // one slot past epptr() always stays free for the NUL
    void rewind() { setp(theBuf, theBuf + TheCommentCapacity); }

protected:
    int_type overflow(const int_type c) override { return traits_type::not_eof(c); }

    std::streamsize xsputn(const char *s, const std::streamsize n) override {
        const std::streamsize room = epptr() - pptr();
        const std::streamsize size = std::min(n, room);
        std::copy(s, s + size, pptr());
        pbump(static_cast<int>(size));
        return n;
    }

private:
    char theBuf[TheCommentBufSize];
};

class CommentStream {
public:
    CommentStream() : os(&buf) { configureStream(os, 2); }

    CommentBuf buf;
    std::ostream os;
};

Global<CommentStream> TheStreamStore;

CommentStream &TheStream() {
    return *TheStreamStore;
}

// "<elapsed minutes>| <text>" with the minutes zero-filled to six characters
void printLine(std::ostream &con, const char *text) {
    const double minutes = (TheClock.time() - TheStartTime).secd() * (1 / 60.0);
    const std::ios::fmtflags flags = con.flags();
    const std::streamsize prec = con.precision();
    con.setf(std::ios::fixed, std::ios::floatfield);
    con.setf(std::ios::right, std::ios::adjustfield);
    con.precision(2);
    con << std::setfill('0') << std::setw(6) << minutes;
    con.fill(' ');
    con.flags(flags);
    con.precision(prec);
    con << "| " << text << '\n' << std::flush;
}

} // namespace

GlobalLife &TheCommentStreamLife = TheStreamStore;

std::ostream &Comment(const int level) {
    TheCommentLevel = level;
    return TheStream().os;
}

std::ostream &endc(std::ostream &os) {
    CommentStream &stream = TheStream();
    Assert(&os == &stream.os);

    const char *const text = stream.buf.text();
    TheOLog.begEntry(lgComment);
    TheOLog.puts(text, stream.buf.length() + 1);
    TheOLog.endEntry();

    if (TheCommentLevel <= TheVerbLevel)
        printLine(std::cout, text);

    stream.buf.rewind();
    stream.os.clear();
    TheCommentLevel = 0;
    return os;
}
