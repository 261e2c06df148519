/*
 * Builds an A-record query in wire format and sends it as one datagram. sendTo has image fill a
 * stack buffer, and image takes the name from QueryName, which drops one final dot so that it does
 * not read as an empty label.
 */
#include "runtime/DnsQuery.h"

#include "xstd/Error.h"
#include "xstd/Socket.h"

#include <cerrno>
#include <cstring>

uint16_t DnsQuery::TheLastId = 0;

uint16_t DnsQuery::NextId() {
    // Wraps from 65535 to 1, which leaves 0 to mean that no id was given yet.
    TheLastId = TheLastId == 65535 ? 1 : TheLastId + 1;
    return TheLastId;
}

static char *PutWord(char *pos, const uint16_t word) {
    pos[0] = static_cast<char>(word >> 8);
    pos[1] = static_cast<char>(word & 0xFF);
    return pos + 2;
}

String DnsQuery::QueryName(const NetAddr &name) {
    if (!name.host())
        name.syncName();
    const String &host = name.host();
    if (host.len() > 0 && host.cstr()[host.len() - 1] == '.')
        return host(0, host.len() - 1);
    return host;
}

int DnsQuery::image(char (&buf)[TheMaxSize]) const {
    const String qname = QueryName(theName);
    const char *const host = qname.cstr();
    const int hostLen = qname.len();
    // header, the name's length bytes and zero end, type and class
    if (!host || hostLen == 0 || 12 + hostLen + 2 + 4 > TheMaxSize) {
        Error::Last(EINVAL);
        return -1;
    }

    char *pos = PutWord(buf, theId);
    pos = PutWord(pos, 0); // standard query, recursion not desired
    pos = PutWord(pos, 1);
    pos = PutWord(pos, 0);
    pos = PutWord(pos, 0);
    pos = PutWord(pos, 0);
    // Each label is written as a length byte and its text, so "ab.c" becomes 2 a b 1 c 0 and the
    // whole query takes 12 + 6 + 4 = 22 bytes. The loop also runs when label equals end, which
    // catches an empty label after a trailing dot.
    for (const char *label = host, *end = host + hostLen; label <= end;) {
        const char *dot = static_cast<const char *>(std::memchr(label, '.', end - label));
        if (!dot)
            dot = end;
        const long labelLen = dot - label;
        if (labelLen < 1 || labelLen > 63) {
            Error::Last(EINVAL);
            return -1;
        }
        *pos++ = static_cast<char>(labelLen);
        std::memcpy(pos, label, labelLen);
        pos += labelLen;
        label = dot + 1;
    }
    *pos++ = 0;
    pos = PutWord(pos, 1); // A
    pos = PutWord(pos, 1); // IN
    return static_cast<int>(pos - buf);
}

bool DnsQuery::sendTo(const NetAddr &server, Socket &sock) const {
    char buf[TheMaxSize];
    const int size = image(buf);
    // A failed image gives -1, which skips the send.
    return size > 0 && sock.sendTo(buf, size, server, 0) == size;
}
