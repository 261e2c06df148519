/*
 * Maps request kinds to report names; TheNames must keep the order of the enum.
 */
#include "runtime/CltReqTypes.h"

#include "xstd/Assert.h"

const CltReqTypes TheCltReqTypes;

namespace {
const char *const TheNames[rqtEnd] = {"Basic", "IMS", "Reload"};
} // namespace

const char *CltReqTypes::name(const int rqt) const {
    Assert(0 <= rqt && rqt < rqtEnd);
    return TheNames[rqt];
}
