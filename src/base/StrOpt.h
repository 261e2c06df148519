// A text option; the text "unique" stands for a new unique identifier.
#ifndef TYXA_BASE_STROPT_H
#define TYXA_BASE_STROPT_H

#include "base/Opt.h"

class StrOpt : public Opt {
public:
    StrOpt(OptGrp *aGroup, const String &aDef, const String &aHelp, const String &aDefVal);

    bool parse(const String &name, const String &value) override;
    std::ostream &report(std::ostream &os) const override;

    // unset when the option has no text
    const String &value() const { return theValue; }
    void set(const String &text);

    // true while the value "unique" waits for substUnique()
    bool uniquePending() const { return isUniquePending; }
    // Replaces a pending "unique" by the printed form of a new unique identifier.
    // Deferred so that the identifier space can be fixed before any identifier exists.
    void substUnique() override;

protected:
    String theValue;
    bool isUniquePending = false;
};

#endif
