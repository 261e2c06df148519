// The language's built-in functions and procedures.
#ifndef TYXA_WKX_WKXBUILTINS_H
#define TYXA_WKX_WKXBUILTINS_H

#include "xstd/Array.h"
#include "xstd/String.h"

#include <memory>

class SynSym;
class TokenSym;
class WkxListSym;

// Calls check their arguments and end the run with a configuration message
// on a bad one. Procedures keep what they receive in WkxSemx's statics.
class WkxBuiltins {
public:
    using SymPtr = std::unique_ptr<SynSym>;

    // the value of the call; the unknown-function message for other names
    static SymPtr callFunction(const TokenSym &call, const WkxListSym &args);
    // the unknown-procedure message for other names
    static void callProcedure(const TokenSym &call, const WkxListSym &args);

    // Gives every identifier that uniqId() deferred its value, in call order.
    static void substUniques();
    // forgets the deferred identifiers without making them
    static void forgetUniques();

private:
    static SymPtr intFunc(const TokenSym &call, const WkxListSym &args);
    static SymPtr toFloat(const SynSym &sym);
    static SymPtr agentAddrsFunc(const TokenSym &call, const WkxListSym &args);
    static void use(const TokenSym &call, const WkxListSym &args);
    static void schedule(const WkxListSym &args);
    static void noteSubstitutes(const WkxListSym &args);
    // sign +1 for max, -1 for min
    static SymPtr minMax(const TokenSym &call, const WkxListSym &args, int sign);
    static void checkArgCount(const TokenSym &call, int n, const WkxListSym &args);
    static void checkArgType(const TokenSym &call, int i, const WkxListSym &args,
                             const String &type);
    static void numArgs(const String &name, const WkxListSym &args, Array<double> &nums);
    static void intArgs(const String &name, const WkxListSym &args, Array<int> &ints);
    // null when the name is not a distribution's
    static SymPtr distrCall(const TokenSym &call, const WkxListSym &args);
    // null when the name is not a popularity model's
    static SymPtr popModelCall(const TokenSym &call, const WkxListSym &args);
};

#endif
