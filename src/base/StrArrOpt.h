// A comma-separated list of texts; every item given is appended.
#ifndef TYXA_BASE_STRARROPT_H
#define TYXA_BASE_STRARROPT_H

#include "base/ListOpt.h"
#include "xstd/Array.h"

#include <memory>

class StrArrOpt : public ListOpt {
public:
    StrArrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp);
    StrArrOpt(const StrArrOpt &) = delete;
    StrArrOpt &operator=(const StrArrOpt &) = delete;
    ~StrArrOpt() override;

    // the items joined by ","
    std::ostream &report(std::ostream &os) const override;

    int count() const { return theItems.count(); }
    const String &item(int idx) const { return *theItems[idx]; }
    // appends pointers to the option's own strings, which live as long as the option
    void copyTo(Array<String *> &array) const;

protected:
    bool addItem(const String &item) override;

    Array<std::unique_ptr<String>> theItems;
};

#endif
