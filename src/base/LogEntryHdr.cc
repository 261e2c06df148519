/*
 * Splits a raw tag word into category and tag, checks the head against the format's limits and
 * prints it.
 */
#include "base/LogEntryHdr.h"

#include "xstd/Size.h"

#include <ostream>

// The int16_t casts keep the sign, so a half of 0x8000 or more turns negative and valid() refuses
// it; 0x00010005 gives category 1, tag 5.
LogEntryHdr::LogEntryHdr(const int32_t aSize, const int32_t aTagWord)
    : theSize(aSize), theCat(static_cast<int16_t>(static_cast<uint32_t>(aTagWord) >> 16)),
      theTag(static_cast<int16_t>(static_cast<uint32_t>(aTagWord) & 0xFFFFu)) {}

bool LogEntryHdr::valid() const {
    // a size below the head's own 8 bytes cannot be right either
    return 0 <= theCat && theCat <= TheMaxCat && 0 <= theTag && theTag <= TheMaxTag &&
           TheHeadSize <= theSize && theSize <= TheMaxSize;
}

std::ostream &LogEntryHdr::print(std::ostream &os) const {
    os << "tag: " << theCat << '/' << theTag << " size: ";
    printSize(os, theSize);
    return os;
}
