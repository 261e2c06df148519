// The content kind a server gives an object, from the object's target.
#ifndef TYXA_RUNTIME_OID2CONTTYPE_H
#define TYXA_RUNTIME_OID2CONTTYPE_H

class ObjId;

// the type id that the content selection of the target's host-map entry picks
int oid2ContType(const ObjId &oid);

#endif
