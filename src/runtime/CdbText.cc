/*
 * Appends what the limit and free space allow, then calls the injector, even when nothing was
 * added.
 */
#include "runtime/CdbText.h"

#include "runtime/IOBuf.h"
#include "runtime/InjectIter.h"

#include <algorithm>

void CdbText::putTo(IOBuf &buf, InjectIter *injector, const int32_t limit) const {
    const int32_t n = std::min({static_cast<int32_t>(theText.len()), limit, buf.spaceSize()});
    if (n > 0)
        buf.append(theText.cstr(), n);
    if (injector)
        injector->inject(buf, 0, n);
}
