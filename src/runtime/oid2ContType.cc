/*
 * Follows an object's target to its host-map entry and returns the id of the kind picked there; a
 * target without an entry or content selection trips an assertion.
 */
#include "runtime/oid2ContType.h"

#include "base/ObjId.h"
#include "runtime/ContentCfg.h"
#include "runtime/ContentSel.h"
#include "runtime/HostMap.h"
#include "xstd/Assert.h"

int oid2ContType(const ObjId &oid) {
    const HostCfg *const host = TheHostMap->at(oid.target());
    Assert(host);
    Assert(host->theContent);
    return host->theContent->pick(oid)->id();
}
