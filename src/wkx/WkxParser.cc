/*
 * Supplies a table-driven parser with its grammar by joining the static rule table with the
 * caller's semantic actions and answering bounds-checked lookups. Rule numbers start at 1, and
 * asking for rule 0 fails an assertion.
 */
#include "wkx/WkxParser.h"

#include "xstd/Assert.h"

int WkxParser::RuleLhs(const int n) {
    Assert(0 < n && n < RuleCount);
    return TheRules[n].lhs;
}

int WkxParser::RuleLength(const int n) {
    Assert(0 < n && n < RuleCount);
    return TheRules[n].length;
}

WkxParser::WkxParser(GTokenSrc &aTokenSrc, const Semantics &aSemantics)
    : GParser(aTokenSrc), theSemantics(aSemantics) {
    theStateCount = StateCount;
    theAcceptState = AcceptState;
    for (int n = 1; n < RuleCount; ++n) {
        // Every rule needs an action, so a gap in the caller's table shows at construction rather
        // than in mid-parse.
        Assert(theSemantics.actions[n]);
        theGRules[n] =
            GRule{TheRules[n].lhs, TheRules[n].length, TheRules[n].length, theSemantics.actions[n]};
    }
    // Runs last, when the rules are complete; the destructor calls the matching stop hook.
    if (theSemantics.start)
        theSemantics.start();
}

WkxParser::~WkxParser() {
    if (theSemantics.stop)
        theSemantics.stop();
}

int WkxParser::action(const int state, const int symbol) const {
    Assert(0 <= state && state < StateCount);
    Assert(0 <= symbol && symbol < ColumnCount);
    return TheActions[state][symbol];
}

const GRule &WkxParser::rule(const int n) const {
    Assert(0 < n && n < RuleCount);
    return theGRules[n];
}
