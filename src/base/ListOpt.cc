/*
 * Cuts an option's text at each separator and hands the pieces to the subclass one by one. Pieces
 * accepted before a refused one are not taken back.
 */
#include "base/ListOpt.h"

#include <iostream>

ListOpt::ListOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const char aSep)
    : Opt(aGroup, aDef, aHelp), theSep(aSep) {}

bool ListOpt::parse(const String &name, const String &value) {
    if (!value) {
        std::cerr << '`' << theSep << "'-separated list expected for the `" << name
                  << "' option; got nothing" << std::endl;
        return false;
    }
    const char *item = value.cstr();
    const char *const end = item + value.len();
    while (true) {
        const char *sep = item;
        while (sep < end && *sep != theSep)
            ++sep;
        String piece;
        piece.append(item, static_cast<int>(sep - item));
        if (!addItem(piece))
            return false;
        // Tested after addItem, so a trailing separator still yields a last, empty item: "a,"
        // gives "a" and "".
        if (sep == end)
            return true;
        item = sep + 1;
    }
}
