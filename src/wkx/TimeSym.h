// The configuration language's time value: a duration or a date.
#ifndef TYXA_WKX_TIMESYM_H
#define TYXA_WKX_TIMESYM_H

#include "wkx/ExpressionSym.h"
#include "xstd/Time.h"

#include <cstdint>

// Type "time", printed as Time prints.
class TimeSym : public ExpressionSym {
public:
    // aUsec counts microseconds on top of aSec, so (1, 500000) stands for 1.5 s.
    TimeSym(int32_t aSec, int32_t aUsec) : ExpressionSym("time"), theVal(aSec, aUsec) {}
    explicit TimeSym(const Time &aVal) : ExpressionSym("time"), theVal(aVal) {}
    TimeSym(const TimeSym &) = default;

    // Refers to the member, so the reference is valid only while this symbol lives.
    const Time &value() const { return theVal; }

    bool isA(const String &type) const override;
    std::ostream &print(std::ostream &os, const String &prefix) const override;
    // Gives a copy when isA(type) holds and null otherwise.
    std::unique_ptr<SynSym> dupe(const String &type) const override;
    // Handles + and -; another operator goes to the base class.
    std::unique_ptr<SynSym> unOper(const String &op) const override;
    std::unique_ptr<SynSym> bnOper(const String &op, const SynSym &arg) const override;

private:
    Time theVal;
};

#endif
