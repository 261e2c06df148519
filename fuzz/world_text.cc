// Bytes read as the world text of an X-Loc-World or X-Rem-World field.
#include "runtime/ObjWorld.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, const size_t size) {
    const char *bytes = reinterpret_cast<const char *>(data);
    ObjWorld w;
    if (!w.parse(bytes, bytes + size))
        return 0;
    // a world taken from a peer keeps the rules that choosing objects asserts
    if (!w.id() || w.size() < 0 || w.wss() < -1 || w.wss() > w.size() || w.hotPos() < 0 ||
        w.hotPos() > w.size())
        std::abort();
    // and reads back from its own text
    std::ostringstream os;
    os << w;
    const std::string text = os.str();
    ObjWorld again;
    if (!again.parse(text.data(), text.data() + text.size()) || again.size() != w.size() ||
        again.wss() != w.wss() || again.hotPos() != w.hotPos() || again.id() != w.id())
        std::abort();
    return 0;
}
