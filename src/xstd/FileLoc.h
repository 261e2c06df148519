// A position in a configuration file: the file name and the line.
#ifndef TYXA_XSTD_FILELOC_H
#define TYXA_XSTD_FILELOC_H

#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>

class FileLoc {
public:
    FileLoc() = default;
    FileLoc(const String &aName, int aLine) : theName(aName), theLine(aLine) {}

    const String &name() const { return theName; }
    int line() const { return theLine; }

    bool operator==(const FileLoc &loc) const;
    bool operator!=(const FileLoc &loc) const { return !(*this == loc); }

    // "name:line: ", the prefix of configuration messages; nothing without a name
    std::ostream &print(std::ostream &os) const;

private:
    String theName;
    int32_t theLine = 0;
};

inline std::ostream &operator<<(std::ostream &os, const FileLoc &loc) {
    return loc.print(os);
}

// the source position of the code that reports
#define SrcLoc() FileLoc(__FILE__, __LINE__)

#endif
