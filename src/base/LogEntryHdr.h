// The head of a binary log entry as read back: size, log category and tag.
#ifndef TYXA_BASE_LOGENTRYHDR_H
#define TYXA_BASE_LOGENTRYHDR_H

#include <cstdint>
#include <iosfwd>

class LogEntryHdr {
public:
    static constexpr int32_t TheHeadSize = 8;
    static constexpr int32_t TheMaxSize = 10485760;
    static constexpr int32_t TheMaxCat = 2;
    static constexpr int32_t TheMaxTag = 274;
    static constexpr int32_t TheTimeStampTag = 1;

public:
    // no entry: all fields -1
    LogEntryHdr() = default;
    // splits the tag word into its category (high 16 bits) and tag (low 16 bits)
    LogEntryHdr(int32_t aSize, int32_t aTagWord);

    // a head that a writer of this format can have produced
    bool valid() const;

    // "tag: <cat>/<tag> size: <size>"
    std::ostream &print(std::ostream &os) const;

    int32_t theSize = -1; // bytes of the whole entry, head included
    int32_t theCat = -1;
    int32_t theTag = -1;
};

inline std::ostream &operator<<(std::ostream &os, const LogEntryHdr &hdr) {
    return hdr.print(os);
}

#endif
