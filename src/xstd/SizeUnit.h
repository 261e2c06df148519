// The units of sizes, and which kind of value accepts each spelling.
#ifndef TYXA_XSTD_SIZEUNIT_H
#define TYXA_XSTD_SIZEUNIT_H

// Units are case-sensitive, and each kind of size value has its own set of them:
// 32-bit size options: byte, bytes, B, K, KB, MB;
// big size options: Bytes, B, KB, MB, GB;
// configuration size literals: Byte, Kb, Kbit, KB, KByte, Mb, Mbit, MB, MByte, Gb, Gbit,
// GB, GByte (a Kbit is 128 bytes).
struct SizeUnit {
    enum Reader : unsigned { rdSizeOpt = 1, rdBigSizeOpt = 2, rdLiteral = 4 };

    // null for a name that is no unit of that reader
    static const SizeUnit *Find(const char *name, Reader reader);

    // the exact number of bytes in one unit
    double bytes() const { return inMegabytes ? factor * 1048576 : factor; }

    const char *name;
    double factor;    // bytes, or megabytes when inMegabytes
    bool inMegabytes; // big sizes count these as BigSize::MBy and BigSize::MBd do
    unsigned readers; // the Reader bits of the values that accept this spelling
};

#endif
