// The URL of an object: every program writes the same one for one object identifier.
#ifndef TYXA_RUNTIME_OID2URL_H
#define TYXA_RUNTIME_OID2URL_H

#include <iosfwd>

class NetAddr;
class ObjId;

// "http://", the host of the object's viserv (without the port when it is 80; the
// viserv's number when the object has none), then oid2UrlPath.
std::ostream &oid2Url(const ObjId &oid, std::ostream &os);
// the same URL with the given host in the viserv's place
std::ostream &oid2Url(const NetAddr &host, const ObjId &oid, std::ostream &os);

// "/", the kind's prefix, "w" and the world, "/t" and the type id in two hexadecimal
// digits, "/_" and the name in eight, then the kind's extension; the stream's fill
// and base are kept.
std::ostream &oid2UrlPath(const ObjId &oid, std::ostream &os);

#endif
