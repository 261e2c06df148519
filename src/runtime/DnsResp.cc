/*
 * Receives and parses DNS responses to A-record queries. recv and load both clear the previous
 * state, fill the datagram buffer and run parse, which reads the header and the single question
 * and leaves the answer records to parseAnswers. The readers take a position, check it against
 * theSize and advance it, so each step starts where the one before stopped. A parse failure
 * becomes theError, unless the response code has already set one.
 */
#include "runtime/DnsResp.h"

#include "runtime/ErrorCatalogue.h"
#include "xstd/Socket.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum { TypeA = 1, TypeCname = 5, ClassIn = 1 };

// the longest name RFC 1035 allows, in wire form
constexpr int MaxNameSize = 255;

Error RCodeError(const int rcode) {
    switch (rcode) {
    case 0:
        return Error();
    case 1:
        return errDnsQueryParse;
    case 2:
        return errDnsSrvFailure;
    case 3:
        return errDnsNoName;
    case 4:
        return errDnsNotImpl;
    case 5:
        return errDnsRefused;
    default:
        return errDnsRCode;
    }
}

} // namespace

bool DnsResp::recv(Socket &sock) {
    reset();
    const int size = sock.recvFrom(theDatagram, sizeof(theDatagram), theSource, 0);
    if (size <= 0)
        return false;
    theSize = size;
    if (!parse() && !theError)
        theError = errDnsRespParse;
    // A malformed datagram still counts as received, so the caller's loop goes on to the next one
    // and can look at the error.
    return true;
}

// Parses bytes from memory instead of a socket; anything beyond the buffer's size is cut off, and
// a negative size counts as zero.
void DnsResp::load(const char *const bytes, const int size) {
    reset();
    theSize = std::max(0, std::min(size, static_cast<int>(sizeof(theDatagram))));
    std::memcpy(theDatagram, bytes, static_cast<size_t>(theSize));
    if (!parse() && !theError)
        theError = errDnsRespParse;
}

void DnsResp::reset() {
    theSource = NetAddr();
    theQuestion = NetAddr();
    theAnswers.count(0);
    theError = Error();
    theId = 0;
    theSize = 0;
}

bool DnsResp::parse() {
    int pos = 0;
    uint16_t flags = 0;
    // The id is read first, so even a response that fails later can be matched to its query.
    if (!readWord(pos, theId) || !readWord(pos, flags))
        return false;
    // the response code keeps parsing going: the question still tells whose it is
    theError = RCodeError(flags & 0x0F);

    uint16_t qdCount = 0, anCount = 0, nsCount = 0, arCount = 0;
    if (!readWord(pos, qdCount) || !readWord(pos, anCount) || !readWord(pos, nsCount) ||
        !readWord(pos, arCount) || qdCount != 1)
        return false;

    std::string qname;
    uint16_t qtype = 0, qclass = 0;
    if (!readName(pos, qname) || !readWord(pos, qtype) || !readWord(pos, qclass) ||
        qtype != TypeA || qclass != ClassIn)
        return false;
    theQuestion = NetAddr(String(qname.c_str()), -1);

    return parseAnswers(pos, anCount, qname);
}

// Answers must be for the question's name or for a name that an earlier CNAME
// answer made its alias; other records are stepped over.
bool DnsResp::parseAnswers(int pos, const int count, const std::string &qname) {
    // Grows as CNAME answers are met, so order matters: for a question about a.b, a CNAME from a.b
    // to c.d must come before an address record of c.d. Answers gathered before a failure stay in
    // theAnswers.
    std::vector<std::string> owners(1, qname);
    for (int i = 0; i < count; ++i) {
        std::string owner;
        uint16_t type = 0, rclass = 0, ttlHigh = 0, ttlLow = 0, dataLen = 0;
        if (!readName(pos, owner) || !readWord(pos, type) || !readWord(pos, rclass) ||
            !readWord(pos, ttlHigh) || !readWord(pos, ttlLow) || !readWord(pos, dataLen))
            return false;
        if (std::find(owners.begin(), owners.end(), owner) == owners.end())
            return false;
        // Checked before the data is touched, so that dataEnd never lies beyond the datagram.
        if (dataLen > theSize - pos)
            return false;
        const int dataEnd = pos + dataLen;
        if (type == TypeA && rclass == ClassIn) {
            if (dataLen != 4)
                return false;
            in_addr addr;
            std::memcpy(&addr, theDatagram + pos, 4);
            theAnswers.append(NetAddr(addr, -1));
        } else if (type == TypeCname && rclass == ClassIn) {
            std::string target;
            // Reads through a copy, since the target may be compressed; it must end exactly where
            // the record's data does.
            int targetPos = pos;
            if (!readName(targetPos, target) || targetPos != dataEnd)
                return false;
            owners.push_back(target);
        }
        pos = dataEnd;
    }
    return true;
}

// Labels are joined with dots. A pointer must lead before the start of the run of
// labels it ends, so that every name ends; the name must fit RFC 1035's limit.
bool DnsResp::readName(int &pos, std::string &name) const {
    name.clear();
    int cur = pos;
    int runStart = pos;
    int wireSize = 1; // the zero byte
    bool jumped = false;
    for (;;) {
        if (cur >= theSize)
            return false;
        const uint8_t len = static_cast<uint8_t>(theDatagram[cur]);
        if (len == 0) {
            // Only a name without pointers ends here for the caller; after a jump, pos was already
            // set just behind the first pointer.
            if (!jumped)
                pos = cur + 1;
            return true;
        }
        if (len >= 64) {
            if (cur + 1 >= theSize)
                return false;
            // The low 14 bits of the two bytes are an offset from the start of the datagram. At
            // position 22, bytes 0xC0 0x0C lead to 12, and pos becomes 24.
            const int target = ((len & 0x3F) << 8) | static_cast<uint8_t>(theDatagram[cur + 1]);
            // Each jump must land lower than the run it leaves, so the targets keep falling and no
            // loop of pointers can form.
            if (target >= runStart)
                return false;
            if (!jumped)
                pos = cur + 2;
            jumped = true;
            cur = runStart = target;
            continue;
        }
        if (len > theSize - cur - 1)
            return false;
        const char *const label = theDatagram + cur + 1;
        // the name becomes host text, which ends at a NUL
        if (std::memchr(label, 0, len))
            return false;
        // Counts the name as if uncompressed: three labels of 63 bytes and one of 61 give 1 + 3 *
        // 64 + 62 = 255, which just fits.
        wireSize += 1 + len;
        if (wireSize > MaxNameSize)
            return false;
        if (!name.empty())
            name += '.';
        name.append(label, len);
        cur += 1 + len;
    }
}

bool DnsResp::readWord(int &pos, uint16_t &word) const {
    if (pos + 2 > theSize)
        return false;
    // Big-endian; the casts to unsigned keep bytes of 0x80 and above from being sign-extended.
    word = static_cast<uint16_t>((static_cast<uint8_t>(theDatagram[pos]) << 8) |
                                 static_cast<uint8_t>(theDatagram[pos + 1]));
    pos += 2;
    return true;
}
