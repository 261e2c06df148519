/*
 * Makes, loads and stores database entries. The type must be read and given to Create before load,
 * which begins at the length.
 */
#include "runtime/CdbEntry.h"

#include "base/IBStream.h"
#include "base/OBStream.h"
#include "runtime/CdbTag.h"
#include "runtime/CdbText.h"

#include <string>

std::unique_ptr<CdbEntry> CdbEntry::Create(const int32_t type) {
    switch (type) {
    case CdbText::TheType:
        return std::make_unique<CdbText>();
    case CdbTag::TheType:
        return std::make_unique<CdbTag>();
    default:
        return nullptr;
    }
}

bool CdbEntry::load(IBStream &is, const int64_t bytesLeft) {
    const int32_t len = is.getInt();
    // Checked before the allocation, so a corrupt length cannot demand a huge block. The 4 covers
    // the length field itself: with 10 bytes left, len may be at most 6.
    if (!is.good() || len < 0 || len > bytesLeft - 4)
        return false;
    // the NUL is ours, so a text whose last byte is a NUL keeps it
    std::string bytes(static_cast<size_t>(len) + 1, '\0');
    is.read(&bytes[0], len);
    if (!is.good())
        return false;
    String text;
    text.append(bytes.data(), len + 1);
    setText(text);
    return true;
}

void CdbEntry::store(OBStream &os) const {
    os.putInt(type());
    os.puts(theText);
}
