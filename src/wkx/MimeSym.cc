/*
 * Declares a record with one string and two string arrays and reads them back as plain values. The
 * default constructor adds the members, while the other constructor takes a record that already
 * exists and adds nothing. Both list getters run through texts(), which differs between them just
 * in the member read and the selector's name.
 */
#include "wkx/MimeSym.h"

#include "wkx/StringSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/recordMembers.h"
#include "xstd/Assert.h"

MimeSym::MimeSym() : WkxRecSym("Mime") {
    theRec->add("string", "type");
    theRec->add("string[]", "prefixes");
    theRec->add("string[]", "extensions");
}

MimeSym::MimeSym(const String &aType, std::shared_ptr<WkxRec> aRec)
    : WkxRecSym(aType, std::move(aRec)) {}

bool MimeSym::isA(const String &type) const {
    return type == "Mime" || WkxRecSym::isA(type);
}

std::unique_ptr<SynSym> MimeSym::dupe(const String &type) const {
    return copyRecord(*this, type);
}

String MimeSym::mimeType() const {
    return getString("type");
}

bool MimeSym::extensions(Array<String> &exts, std::unique_ptr<RndDistr> &selector) const {
    return texts("extensions", "mime-extensions", exts, selector);
}

bool MimeSym::prefixes(Array<String> &pfxs, std::unique_ptr<RndDistr> &selector) const {
    return texts("prefixes", "mime-prefixes", pfxs, selector);
}

bool MimeSym::texts(const String &member, const String &selName, Array<String> &out,
                    std::unique_ptr<RndDistr> &selector) const {
    // a selector needs at least one item to choose
    WkxArraySym *const items = getArraySym(member);
    if (!items)
        return false;
    // The selector is replaced but out is appended to, so texts the caller already had stay in
    // front. When the member has no items, the return above leaves both untouched.
    selector = items->makeSelector(selName);
    for (int i = 0; i < items->count(); ++i)
        out.append(symAs<StringSym>(items->item(i), "string")->value());
    return true;
}
