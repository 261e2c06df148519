// The URL of an object: every program writes the same one for one object identifier.
#ifndef TYXA_RUNTIME_OID2URL_H
#define TYXA_RUNTIME_OID2URL_H

#include <iosfwd>

class ObjId;

// "/", the kind's prefix, "w" and the world, "/t" and the type id in two hexadecimal
// digits, "/_" and the name in eight, then the kind's extension; the stream's fill
// and base are kept.
std::ostream &oid2UrlPath(const ObjId &oid, std::ostream &os);

#endif
