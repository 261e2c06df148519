// Base of the options whose value is a list of items between separators.
#ifndef TYXA_BASE_LISTOPT_H
#define TYXA_BASE_LISTOPT_H

#include "base/Opt.h"

class ListOpt : public Opt {
public:
    ListOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, char aSep);

    // every item, empty ones included, goes to addItem in order
    bool parse(const String &name, const String &value) override;

    char separator() const { return theSep; }

protected:
    // false fails the whole value at once
    virtual bool addItem(const String &item) = 0;

    char theSep;
};

#endif
