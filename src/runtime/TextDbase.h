// The lines of a text file that injections copy into content-database bodies.
#ifndef TYXA_RUNTIME_TEXTDBASE_H
#define TYXA_RUNTIME_TEXTDBASE_H

#include "xstd/Array.h"
#include "xstd/String.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// One entry per line; empty lines are skipped.
class TextDbase {
public:
    // the longest line kept; longer ones are cut to it
    static constexpr int32_t TheMaxLineLen = 16383;

    TextDbase() = default;
    TextDbase(const TextDbase &) = delete;
    TextDbase &operator=(const TextDbase &) = delete;

    const String &name() const { return theName; }
    int count() const { return theLines.count(); }
    const char *line(int idx) const { return theLines[idx].data(); }
    int32_t lineLen(int idx) const { return static_cast<int32_t>(theLines[idx].size()); }

    // Reads lines until the stream ends; false when it went bad. Cut lines get one
    // warning per load.
    bool load(std::istream &is, const String &aName);

    // Loads the named file. When it cannot be read or holds no line, prints the
    // console message that refuses it and gives false.
    bool loadFile(const String &fileName);

private:
    Array<std::string> theLines;
    String theName;
};

#endif
