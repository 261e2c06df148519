/*
 * Tries isDbl before isInt, which would read "1.5min" as 1 and leave ".5min".
 */
#include "xstd/UnitNumber.h"

#include "xstd/Assert.h"
#include "xstd/gadgets.h"

UnitNumber::UnitNumber(const char *text) : theUnit(text) {
    Assert(text);
    if (isDbl(text, theValue, &theUnit))
        theIsDouble = true;
    else if (isInt(text, theInteger, &theUnit))
        theValue = theInteger;
}
