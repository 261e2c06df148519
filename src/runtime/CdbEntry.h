// One entry of a content database: a text that a body producer puts into its buffer.
#ifndef TYXA_RUNTIME_CDBENTRY_H
#define TYXA_RUNTIME_CDBENTRY_H

#include "xstd/String.h"

#include <cstdint>
#include <memory>

class IBStream;
class OBStream;
class IOBuf;
class InjectIter;

class CdbEntry {
public:
    // an entry of the stored type; null for a type that has no entry kind
    static std::unique_ptr<CdbEntry> Create(int32_t type);

    CdbEntry() = default;
    CdbEntry(const CdbEntry &) = delete;
    CdbEntry &operator=(const CdbEntry &) = delete;
    virtual ~CdbEntry() = default;

    // the number stored in front of the text: 1 text, 2 tag
    virtual int32_t type() const = 0;
    void setText(const String &aText) { theText = aText; }
    const String &text() const { return theText; }

    // The stored text, a length and that many bytes; false on a short stream or a
    // length beyond the bytesLeft that the stream still holds.
    bool load(IBStream &is, int64_t bytesLeft);
    // the type, then the text as load reads it
    void store(OBStream &os) const;

    // Appends at most limit bytes, never more than the free space; an injector
    // may then overwrite part of them.
    virtual void putTo(IOBuf &buf, InjectIter *injector, int32_t limit) const = 0;

protected:
    String theText;
};

#endif
