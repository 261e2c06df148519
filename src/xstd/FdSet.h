// A descriptor bit set of 12288 entries in the layout select() reads.
#ifndef TYXA_XSTD_FDSET_H
#define TYXA_XSTD_FDSET_H

#include <sys/select.h>

#include <climits>
#include <cstring>

// The platform's fd_set and its macros stop at 1024 descriptors; select() itself reads
// as many bits as its first argument asks for, one unsigned long word per 64 of them.
class FdSet {
public:
    static constexpr int Capacity = 12288;

    FdSet() { clear(); }

    static bool Fits(int fd) { return 0 <= fd && fd < Capacity; }

    bool has(int fd) const { return Fits(fd) && (theWords[fd / WordBits] & Bit(fd)) != 0; }
    // false when fd does not fit
    bool add(int fd) {
        if (!Fits(fd))
            return false;
        theWords[fd / WordBits] |= Bit(fd);
        return true;
    }
    void del(int fd) {
        if (Fits(fd))
            theWords[fd / WordBits] &= ~Bit(fd);
    }
    void clear() { std::memset(theWords, 0, sizeof(theWords)); }
    // copies the words that hold descriptors 0 to maxFd
    void copyFrom(const FdSet &other, int maxFd) {
        if (maxFd >= 0)
            std::memcpy(theWords, other.theWords, Words(maxFd) * sizeof(theWords[0]));
    }

    // for select() only, with at most Capacity as its descriptor count
    fd_set *raw() { return reinterpret_cast<fd_set *>(theWords); }

private:
    static constexpr int WordBits = static_cast<int>(sizeof(unsigned long) * CHAR_BIT);

    static unsigned long Bit(int fd) { return 1UL << (fd % WordBits); }
    static size_t Words(int maxFd) { return static_cast<size_t>(maxFd / WordBits + 1); }

    unsigned long theWords[Capacity / WordBits];
};

#endif
