#include "runtime/CltReqTypes.h"

#include "xstd/Assert.h"
#include "xstd/Global.h"

const CltReqTypes TheCltReqTypes;
static_assert(IsConstantInitialised<CltReqTypes>());

namespace {
const char *const TheNames[rqtEnd] = {"Basic", "IMS", "Reload"};
} // namespace

const char *CltReqTypes::name(const int rqt) const {
    Assert(0 <= rqt && rqt < rqtEnd);
    return TheNames[rqt];
}
