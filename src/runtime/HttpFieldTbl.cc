/*
 * Keeps names and handlers in step: a new name's id must equal the index its handler is about to
 * take.
 */
#include "runtime/HttpFieldTbl.h"

#include "xstd/Assert.h"

Global<HttpFieldTbl> TheReqFields;
Global<HttpFieldTbl> TheRepFields;

int HttpFieldTbl::add(const String &name, const Handler handler) {
    Assert(handler);
    const int id = theNames.add(name);
    Assert(id == static_cast<int>(theHandlers.size()));
    theHandlers.push_back(handler);
    return id;
}
