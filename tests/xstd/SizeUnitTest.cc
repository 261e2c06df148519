/*
 * Checks which unit spellings each SizeUnit reader accepts and how many bytes each stands for. One
 * list of names is run through Find() for every reader, and the hits are joined into a string, so
 * a missing spelling and an extra one both show.
 */
#include "xstd/SizeUnit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// the spellings that one reader accepts, and the bytes of each
std::string accepted(const SizeUnit::Reader reader) {
    // The order here fixes the order in the expected strings. The last five names are accepted by
    // no reader.
    static const char *const names[] = {"byte", "bytes", "Bytes", "B",     "Byte", "Kb",
                                        "Kbit", "K",     "KB",    "KByte", "Mb",   "Mbit",
                                        "MB",   "MByte", "Gb",    "Gbit",  "GB",   "GByte",
                                        "kb",   "mb",    "b",     "",      "KiB"};
    std::string list;
    for (const char *name : names) {
        // Find() gives null for a spelling that the reader does not know.
        if (const SizeUnit *const u = SizeUnit::Find(name, reader))
            list +=
                std::string(name) + "=" + std::to_string(static_cast<long long>(u->bytes())) + " ";
    }
    return list;
}

TEST(SizeUnitTest, EachReaderHasItsOwnSpellings) {
    // Case matters in the literal reader: Kb counts bits, 1024 / 8 = 128 bytes, while KB is 1024
    // bytes.
    EXPECT_EQ("byte=1 bytes=1 B=1 K=1024 KB=1024 MB=1048576 ", accepted(SizeUnit::rdSizeOpt));
    EXPECT_EQ("Bytes=1 B=1 KB=1024 MB=1048576 GB=1073741824 ", accepted(SizeUnit::rdBigSizeOpt));
    EXPECT_EQ("Byte=1 Kb=128 Kbit=128 KB=1024 KByte=1024 Mb=131072 Mbit=131072 MB=1048576 "
              "MByte=1048576 Gb=134217728 Gbit=134217728 GB=1073741824 GByte=1073741824 ",
              accepted(SizeUnit::rdLiteral));
}

TEST(SizeUnitTest, MegabytesAndUpCountInMegabytes) {
    // The flag follows the unit's letter and not its size: Mb is only 131072 bytes and still has
    // it. Find() is dereferenced unchecked, so list only names that rdLiteral accepts.
    for (const char *name : {"Mb", "MB", "Gb", "GB"})
        EXPECT_TRUE(SizeUnit::Find(name, SizeUnit::rdLiteral)->inMegabytes) << name;
    for (const char *name : {"Byte", "Kb", "KB"})
        EXPECT_FALSE(SizeUnit::Find(name, SizeUnit::rdLiteral)->inMegabytes) << name;
}

} // namespace
