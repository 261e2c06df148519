/*
 * Converts ICP messages between their fields and datagrams. Sending encodes the object's URL
 * behind the header in a local buffer and passes it to the socket. Receiving records the sender,
 * checks the datagram from its version to its URL, and turns that URL back into an object id.
 * Receive errors are reported under theLogCat, so the agent sets it before calling recv.
 */
#include "runtime/IcpMsg.h"

#include "runtime/AddrMap.h"
#include "runtime/Comment.h"
#include "runtime/ErrorMgr.h"
#include "runtime/HttpUri.h"
#include "runtime/ReqHttpHdr.h"
#include "runtime/Viserv.h"
#include "runtime/oid2Url.h"
#include "xstd/Assert.h"
#include "xstd/Socket.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// the requester host address that queries carry before their URL
constexpr int TheRequesterSize = 4;

// Goes through unsigned char so that bytes above 0x7f are not sign-extended: 0x01 0x2c gives 1 *
// 256 + 44 = 300.
uint32_t getUint(const char *p, const int size) {
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

void putUint(char *p, const int size, uint32_t v) {
    for (int i = size - 1; i >= 0; --i) {
        p[i] = static_cast<char>(v & 0xff);
        v >>= 8;
    }
}

} // namespace

int IcpMsg::encode(char *buf) const {
    // The zeroes supply the NUL after the URL, the requester address of a query and the header
    // bytes not written below.
    std::memset(buf, 0, TheBufSize);
    std::ostringstream os;
    oid2Url(theOid, os);
    const std::string url = os.str();
    const int urlOff = TheHdrSize + (theOpcode == opQuery ? TheRequesterSize : 0);
    // The extra byte is the NUL, which the length field counts too: a query with a 30-byte URL
    // takes 20 + 4 + 30 + 1 = 55 bytes.
    if (url.size() + 1 > static_cast<size_t>(TheBufSize - urlOff))
        return 0;
    std::memcpy(buf + urlOff, url.data(), url.size());
    const int len = urlOff + static_cast<int>(url.size()) + 1;
    buf[0] = static_cast<char>(theOpcode);
    buf[1] = static_cast<char>(TheVersion);
    putUint(buf + 2, 2, static_cast<uint32_t>(len));
    putUint(buf + 4, 4, static_cast<uint32_t>(theReqNum));
    return len;
}

bool IcpMsg::sendTo(Socket &sock) const {
    Assert(theAddr);
    char buf[TheBufSize];
    const int len = encode(buf);
    if (!len) {
        // Nothing reached the socket, so the reason is stored where callers look after a failed
        // system call.
        Error::Last(Error(EMSGSIZE));
        return false;
    }
    return sock.sendTo(buf, len, theAddr, 0) == len;
}

bool IcpMsg::recv(Socket &sock) {
    char buf[TheMaxRecvSize];
    const int count = sock.recvFrom(buf, sizeof(buf), theAddr, 0);
    if (count < 0) {
        const Error err = Error::Last();
        // These two codes only mean that the non-blocking socket has no datagram left.
        if (err.no() != EAGAIN && err.no() != EWOULDBLOCK)
            TheErrorMgr.reportError(SrcLoc(), err, theLogCat);
        return false;
    }
    return parse(buf, count);
}

bool IcpMsg::parse(const char *const data, const int count) {
    theSize = count;
    if (count <= 0)
        return false;
    if (count == 1) {
        TheErrorMgr.reportError(SrcLoc(), errIcpMsgSize, theLogCat);
        return false;
    }
    // Checked before the length, so a message of another version is reported as such whatever its
    // size.
    if (static_cast<unsigned char>(data[1]) != TheVersion) {
        TheErrorMgr.reportError(SrcLoc(), errIcpVersion, theLogCat);
        return false;
    }
    // a datagram shorter than the header cannot hold the length it must match
    if (count < TheHdrSize || static_cast<int>(getUint(data + 2, 2)) != count) {
        TheErrorMgr.reportError(SrcLoc(), errIcpMsgSize, theLogCat);
        return false;
    }

    const int32_t opcode = static_cast<unsigned char>(data[0]);
    int urlOff = TheHdrSize;
    switch (opcode) {
    case opQuery:
        urlOff += TheRequesterSize;
        break;
    case opHit:
    case opMiss:
    case opMissNoFetch:
        break;
    case opErr:
        TheErrorMgr.reportError(SrcLoc(), errIcpErrReply, theLogCat);
        return false;
    default:
        if (TheErrorMgr.reportError(SrcLoc(), errIcpOpcode, theLogCat))
            Comment(0) << "offending opcode: " << opcode << endc;
        return false;
    }
    // the URL needs at least one byte of the message
    if (count <= urlOff) {
        TheErrorMgr.reportError(SrcLoc(), errIcpMsgSize, theLogCat);
        return false;
    }

    const char *const urlBeg = data + urlOff;
    const char *const end = data + count;
    // The search stops at the datagram's end: a URL without a NUL runs up to there, and bytes
    // after a NUL are ignored.
    const void *const nul = std::memchr(urlBeg, '\0', static_cast<size_t>(end - urlBeg));
    const char *const urlEnd = nul ? static_cast<const char *>(nul) : end;
    if (!parseUrl(urlBeg, urlEnd, opcode == opQuery))
        return false;
    // Set only after the URL passed, so a rejected message keeps its earlier request number and
    // opcode.
    theReqNum = static_cast<int32_t>(getUint(data + 4, 4));
    theOpcode = opcode;
    return true;
}

bool IcpMsg::parseUrl(const char *const beg, const char *const end, const bool query) {
    HttpUri uri;
    ReqHttpHdr::parseUri(beg, end, uri);
    if (uri.theOid.foreign()) {
        TheErrorMgr.reportError(SrcLoc(), query ? errForeignIcpReq : errForeignIcpRep, theLogCat);
        return false;
    }
    if (!uri.theHost) {
        TheErrorMgr.reportError(SrcLoc(), errNoHostName, theLogCat);
        return false;
    }
    int nameIdx = -1;
    // The host must be a name the address map knows, because its index there selects the viserv.
    if (!TheAddrMap->find(uri.theHost, nameIdx)) {
        TheErrorMgr.reportError(SrcLoc(), errForeignHostName, theLogCat);
        return false;
    }
    const int32_t viserv = Viserv::findOrAdd(nameIdx);
    // theOid changes only after every check passed; its viserv and target are then set here,
    // whatever the URL parser left in them.
    theOid = uri.theOid;
    theOid.viserv(viserv);
    theOid.target(-1);
    return true;
}
