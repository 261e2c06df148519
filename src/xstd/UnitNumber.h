// The number that a time or size value starts with, and the unit after it.
#ifndef TYXA_XSTD_UNITNUMBER_H
#define TYXA_XSTD_UNITNUMBER_H

// A double when the number has a "." or an "e" ("1.5min"), else an integer in base 0
// ("010sec" is 8 seconds); a text without a number is one of its unit ("sec").
class UnitNumber {
public:
    explicit UnitNumber(const char *text);

    bool isDouble() const { return theIsDouble; }
    int integer() const { return theInteger; }
    // the number as a double, also when it was read as an integer
    double value() const { return theValue; }
    // the rest of the text, empty when there is no unit
    const char *unit() const { return theUnit; }

private:
    bool theIsDouble = false;
    int theInteger = 1;
    double theValue = 1;
    const char *theUnit = nullptr;
};

#endif
