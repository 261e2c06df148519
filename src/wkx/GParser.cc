#include "wkx/GParser.h"

#include "wkx/TokenSym.h"
#include "xstd/cfgMessage.h"

#include <ostream>

GParser::GParser(GTokenSrc &aTokenSrc) : theTokenSrc(aTokenSrc) {
    // Fetches a token right away, so the source must already be fully set up.
    theTokenSrc.next();
}

bool GParser::parse() {
    theStateStack.append(1);
    for (;;) {
        const LexToken &token = theTokenSrc.token();
        const int entry = action(theStateStack.last(), token.id);
        if (entry == 0)
            syntaxError();
        if (entry < 0) {
            reduce(-entry);
            continue;
        }
        Assert(entry < theStateCount);
        // Accepting returns before the token is pushed, which leaves the parsed result on the
        // symbol stack.
        if (entry == theAcceptState)
            return true;
        theStateStack.append(entry);
        std::unique_ptr<SynSym> sym = std::make_unique<TokenSym>(token.spelling, token.id);
        sym->setLoc(token.loc);
        pushSymbol(std::move(sym));
        // Must come last, because token refers to the source's current token, which this call
        // overwrites.
        theTokenSrc.next();
    }
}

void GParser::reduce(const int n) {
    const GRule &r = rule(n);
    if (r.stateCount != r.symCount || r.symCount < 0) {
        cfgInternalMessage(__FILE__, __LINE__) << "inherited symbols are not supported";
        cfgAbort();
    }
    const int len = r.symCount;
    // The state comparison is strict so that a state remains to go on from once len states are
    // popped.
    Assert(len < theStateStack.count() && len <= theSymStack.count());
    Assert(r.action);

    const int first = theSymStack.count() - len;
    std::unique_ptr<SynSym> result = r.action(theSymStack.items() + first);
    // The location is taken before the children are destroyed; a child that the action moved out
    // is null and has none to give.
    if (result && !result->hasLoc() && len > 0 && theSymStack[first])
        result->setLoc(theSymStack[first]->loc());
    while (theSymStack.count() > first)
        theSymStack.pop();
    // A rule with no symbols, or one whose first child was moved out, falls back to the lookahead
    // token's location.
    if (result && !result->hasLoc())
        result->setLoc(theTokenSrc.token().loc);
    pushSymbol(std::move(result));

    theStateStack.pop(len);
    // The next state depends on the state uncovered by the pop. With states 1, 4, 7 and a rule of
    // two symbols, 4 and 7 go and action(1, lhs) decides.
    const int target = action(theStateStack.last(), r.lhs);
    Assert(0 < target && target < theStateCount);
    theStateStack.append(target);
}

void GParser::pushSymbol(std::unique_ptr<SynSym> sym) {
    if (!sym) {
        cfgInternalMessage(__FILE__, __LINE__) << "null symbol on parsing stack :(";
        cfgAbort();
    }
    if (theSymStack.count() >= MaxSymbols) {
        cfgMessage(theTokenSrc.token().loc)
            << "parsing stack grew suspiciously large (" << MaxSymbols << " symbols)";
        cfgExit();
    }
    theSymStack.append(std::move(sym));
}

void GParser::syntaxError() const {
    const LexToken &token = theTokenSrc.token();
    std::ostream &os = cfgMessage(token.loc) << "syntax error";
    if (token.spelling.len() > 0)
        os << " near `" << token.spelling << "'";
    cfgExit();
}
