/*
 * Puts a tag in whole or fills the room with random bytes: a 5-character text needs 7, brackets
 * included.
 */
#include "runtime/CdbTag.h"

#include "runtime/IOBuf.h"

#include <algorithm>

void CdbTag::putTo(IOBuf &buf, InjectIter *, const int32_t limit) const {
    const int32_t room = std::min(limit, buf.spaceSize());
    const int32_t len = theText.len();
    if (room < len + 2) {
        buf.appendRndContent(room);
        return;
    }
    buf.append("<", 1);
    buf.append(theText.cstr(), len);
    buf.append(">", 1);
}
