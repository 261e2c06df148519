// The MIME type of a content kind with its URL prefixes and extensions: the "Mime" record.
#ifndef TYXA_WKX_MIMESYM_H
#define TYXA_WKX_MIMESYM_H

#include "wkx/WkxRecSym.h"
#include "xstd/Array.h"
#include "xstd/RndDistr.h"
#include "xstd/String.h"

#include <memory>

// Members: type (string), prefixes (string[]), extensions (string[]).
class MimeSym : public WkxRecSym {
public:
    MimeSym();
    MimeSym(const String &aType, std::shared_ptr<WkxRec> aRec);

    // "Mime", besides what a record accepts
    bool isA(const String &type) const override;
    // the same class over a copy of the members
    std::unique_ptr<SynSym> dupe(const String &type) const override;

    // the MIME type (named so as not to hide the record's type name)
    String mimeType() const;
    // Append a copy of every item's text and give the item selector
    // ("mime-extensions", "mime-prefixes"); false when unset or empty.
    bool extensions(Array<String> &exts, std::unique_ptr<RndDistr> &selector) const;
    bool prefixes(Array<String> &pfxs, std::unique_ptr<RndDistr> &selector) const;

private:
    bool texts(const String &member, const String &selName, Array<String> &out,
               std::unique_ptr<RndDistr> &selector) const;
};

#endif
