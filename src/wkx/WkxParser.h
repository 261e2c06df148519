// The parser of the WKX configuration language: generated LALR(1) tables run by GParser.
#ifndef TYXA_WKX_WKXPARSER_H
#define TYXA_WKX_WKXPARSER_H

#include "wkx/GParser.h"

#include <cstdint>

// The reduce actions are plugged in by the interpreter (or by a test) as one
// function per rule number, with optional calls before and after the parse.
class WkxParser : public GParser {
public:
    // columns of the action table: terminals 0-45, nonterminals 46-74, one unused
    static constexpr int ColumnCount = 76;
    // rule numbers 1 to RuleCount - 1; rule 0 does not exist
    static constexpr int RuleCount = 78;
    static constexpr int AcceptState = 3;
    static const int StateCount;

    struct Semantics {
        GRule::Action actions[RuleCount]; // indexed by rule number; [0] unused
        void (*start)();                  // when the parser is made, may be null
        void (*stop)();                   // when it is destroyed, may be null
    };

    // the left-hand symbol id and the right-hand length of rule n
    static int RuleLhs(int n);
    static int RuleLength(int n);

    // the source and the semantics must outlive the parser
    WkxParser(GTokenSrc &aTokenSrc, const Semantics &aSemantics);
    ~WkxParser() override;

    int action(int state, int symbol) const override;
    const GRule &rule(int n) const override;

private:
    struct RuleShape {
        int16_t lhs;
        int16_t length;
    };

    static const int32_t TheActions[][ColumnCount];
    static const RuleShape TheRules[RuleCount];

    const Semantics &theSemantics;
    GRule theGRules[RuleCount];
};

#endif
