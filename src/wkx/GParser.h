// An LR parser driven by an action table and rule records.
#ifndef TYXA_WKX_GPARSER_H
#define TYXA_WKX_GPARSER_H

#include "wkx/GTokenSrc.h"
#include "wkx/SynSym.h"
#include "xstd/Array.h"

#include <memory>

// One grammar rule. The action gets the right-hand side's symbols, first to
// last, and gives the new symbol; the parser deletes the children afterwards,
// so an action copies (or moves out) what it keeps.
struct GRule {
    using Action = std::unique_ptr<SynSym> (*)(std::unique_ptr<SynSym> *rhs);

    int lhs = 0;        // left-hand symbol id
    int stateCount = 0; // states to pop
    int symCount = 0;   // symbols to pop; always stateCount
    Action action = nullptr;
};

// Action entries: 0 < e < theStateCount shifts (or goes to) state e; -n reduces
// by rule n; 0 is a syntax error. Shifting into theAcceptState accepts.
class GParser {
public:
    // the symbol stack holds at most this many symbols
    static constexpr int MaxSymbols = 4096;

    // reads the first token at once; the source must outlive the parser
    explicit GParser(GTokenSrc &aTokenSrc);
    GParser(const GParser &) = delete;
    GParser &operator=(const GParser &) = delete;
    virtual ~GParser() = default;

    // true when the input is accepted; every failure ends the process instead
    bool parse();

    virtual int action(int state, int symbol) const = 0;
    virtual const GRule &rule(int n) const = 0;

protected:
    void pushSymbol(std::unique_ptr<SynSym> sym);
    void reduce(int n);
    [[noreturn]] void syntaxError() const;

    GTokenSrc &theTokenSrc;
    int theStateCount = 0;
    int theAcceptState = 0;
    Array<std::unique_ptr<SynSym>> theSymStack;
    Array<int> theStateStack;
};

#endif
