/*
 * Reads and writes the typed text entries of a content database. loadFile opens the file at its
 * end to learn its size and hands both to load, which makes each entry through CdbEntry::Create
 * and lets the entry read its own text. The size travels along so that counts and lengths can be
 * checked against the bytes really left.
 */
#include "runtime/ContentDbase.h"

#include "base/IBStream.h"
#include "base/OBStream.h"
#include "runtime/Comment.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"

#include <cerrno>
#include <fstream>
#include <ostream>

namespace {

// the smallest entry: its type and its length
constexpr int64_t TheMinEntrySize = 8;

} // namespace

bool ContentDbase::hasText() const {
    for (int i = 0; i < theEntries.count(); ++i) {
        if (theEntries[i]->text().len() > 0)
            return true;
    }
    return false;
}

void ContentDbase::add(std::unique_ptr<CdbEntry> entry) {
    Assert(entry);
    theEntries.append(std::move(entry));
}

// A failed load keeps the name and the entries read so far, so a second attempt needs a new
// object.
bool ContentDbase::load(IBStream &is, const int64_t streamSize) {
    Assert(theEntries.empty() && !theName);
    theName = is.name();
    const auto bytesLeft = [&is, streamSize]() { return streamSize - is.offset(); };

    const int32_t count = is.getInt();
    // Bounds the loop before any entry is made: with 20 bytes left after the count, 20 / 8 allows
    // at most 2 entries, so a count of 3 is refused.
    if (!is.good() || count < 0 || count > bytesLeft() / TheMinEntrySize)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = is.getInt();
        if (!is.good())
            return false;
        std::unique_ptr<CdbEntry> entry = CdbEntry::Create(type);
        if (!entry || !entry->load(is, bytesLeft()))
            return false;
        add(std::move(entry));
    }
    return true;
}

void ContentDbase::store(OBStream &os) const {
    os.putInt(count());
    for (int i = 0; i < theEntries.count(); ++i)
        theEntries[i]->store(os);
}

bool ContentDbase::loadFile(const String &fileName) {
    // Cleared so that an error left by an earlier call is not reported as this file's.
    errno = 0;
    std::ifstream file(fileName.cstr(), std::ios::binary | std::ios::ate);
    bool loaded = false;
    if (file) {
        const std::streamoff size = file.tellg();
        file.seekg(0);
        IBStream is;
        is.configure(&file, fileName);
        loaded = size >= 0 && file && load(is, size);
    }
    if (!loaded) {
        // a malformed file leaves no system error of its own to show
        if (!Error::Last())
            Error::Last(Error(EBADMSG));
        Comment(0) << "error: cannot load content database from `" << fileName << "; "
                   << Error::Last() << endc;
        return false;
    }
    if (!hasText()) {
        Comment(0) << "error: content database `" << fileName << " appears to be empty" << endc;
        return false;
    }
    return true;
}
