// The text and tag entries that content-database bodies are made of, as loaded from a file.
#ifndef TYXA_RUNTIME_CONTENTDBASE_H
#define TYXA_RUNTIME_CONTENTDBASE_H

#include "runtime/CdbEntry.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <cstdint>
#include <memory>

class IBStream;
class OBStream;

// File: int32 count, then per entry int32 type, int32 length and the text bytes
// (big-endian, no terminators).
class ContentDbase {
public:
    ContentDbase() = default;
    ContentDbase(const ContentDbase &) = delete;
    ContentDbase &operator=(const ContentDbase &) = delete;

    const String &name() const { return theName; }
    int count() const { return theEntries.count(); }
    const CdbEntry &entry(int idx) const { return *theEntries[idx]; }
    // whether some entry has text to produce
    bool hasText() const;

    void add(std::unique_ptr<CdbEntry> entry);

    // Loads a fresh database from a stream that holds streamSize bytes. False when
    // the stream ends early, an entry type is unknown or a count or a length
    // promises more than the bytes left.
    bool load(IBStream &is, int64_t streamSize);
    void store(OBStream &os) const;

    // Loads the named file. When it cannot be read, is malformed or holds no text,
    // prints the console message that refuses it and gives false.
    bool loadFile(const String &fileName);

private:
    Array<std::unique_ptr<CdbEntry>> theEntries;
    String theName;
};

#endif
