// The interpreter of the WKX language: one operation per grammar reduction.
#ifndef TYXA_WKX_WKXSEMX_H
#define TYXA_WKX_WKXSEMX_H

#include "wkx/SynSym.h"
#include "wkx/WkxKnownTypes.h"
#include "wkx/WkxParser.h"
#include "xstd/Array.h"
#include "xstd/FileLoc.h"
#include "xstd/String.h"
#include "xstd/Time.h"

#include <memory>

class ExpressionSym;
class SymTblItem;
class TokenSym;
class WkxCtx;
class WkxArraySym;
class WkxListSym;

// There is no tree walk: every reduction checks its children, declares,
// assigns or evaluates at once and gives the symbol of the reduced phrase.
// Calls go to WkxBuiltins; what use(), schedule(), note_substitutes() and the
// working-set procedures receive outlives the parse in the statics below.
// Every configuration error prints its location and message and exits with -1.
class WkxSemx {
public:
    using SymPtr = std::unique_ptr<SynSym>;
    using Syms = Array<SymPtr>;
    using Rhs = SymPtr *; // the reduced rule's right-hand side, first to last

    static WkxCtx *TheCtx;           // the current context during a parse
    static String TheCtxName;        // the name of the next block's context
    static Syms TheAgents;           // copies of the Agent entries given to use()
    static Syms TheNetPipes;         // copies of the NetPipe entries given to use()
    static Syms TheAddrMaps;         // copies of the AddrMap entries given to use()
    static SymPtr TheBench;          // a copy of the last Bench given to use(); may be null
    static Syms ThePhases;           // copies of the Phase entries given to schedule(), in order
    static Syms TheStatsSamples;     // copies of the StatsSample entries given to schedule()
    static Syms TheSubstGroups;      // copies of the addr[] arguments of note_substitutes()
    static Time TheWorkingSetLength; // working_set_length(); unset (-1, -1) by default
    static int TheWorkingSetCap;     // working_set_cap(); -1 when unset

    // the reduce actions by rule number, with start and stop, for WkxParser
    static const WkxParser::Semantics TheSemantics;

    // the root becomes the current context (made anew when a previous parse deleted it)
    static void start();
    // deletes the current context with every context around it, the root included
    static void stop();
    // deletes the kept agents, net pipes, address maps, phases and samples;
    // the substitute groups and the bench stay
    static void clear();
    // Gives every identifier that uniqId() deferred its value, in call order.
    // Call it after UniqId::Space and before reading or printing identifiers.
    static void substUniques();
    // For tests that parse more than once: forgets every context, static,
    // deferred identifier and the group-assignment generator.
    static void Reset();

    // lookup helpers
    static SymTblItem *findDecl(const TokenSym &name);
    // the item, or the not-declared message
    static SymTblItem &declaredItem(const TokenSym &name);
    // the item's value, or the not-defined message
    static SynSym &definedValue(const TokenSym &name);
    // an empty location when the name is not declared
    static FileLoc declLocation(const TokenSym &name);
    // a new item of the current context, with the type's default object if any
    static SymTblItem &declare(const String &typeName, const String &name, const FileLoc &loc);
    // the item's value becomes a copy of value converted to the item's type
    static void assign(SymTblItem &item, const SynSym &value);
    // a copy of sym converted to type, or the no-conversion message
    static SymPtr cast(const SynSym &sym, const String &type);

    // types: the names a declaration may use, alone or followed by "_distr",
    // "[]" or "_distr[]"
    static constexpr int KnownTypeCount = WkxKnownTypes::Count;
    static const WkxKnownTypes TheKnownTypes;
    static bool isKnownType(const String &name);
    // the unknown-type message, or the default object of a record type
    static void newObjectOfType(SymTblItem &item);

    // actions of the statements, names and constants
    static SymPtr Code(Rhs rhs);
    static SymPtr EmptyStatementSeq(Rhs rhs);
    static SymPtr StatementSeq(Rhs rhs);
    static SymPtr Statement(Rhs rhs);
    static SymPtr Statement2(Rhs rhs);
    static SymPtr EmptyStatement(Rhs rhs);
    static SymPtr SimpleStatement(Rhs rhs);
    static SymPtr ExprStatement(Rhs rhs);
    static SymPtr DeclStatement(Rhs rhs);
    static SymPtr BlockStatement(Rhs rhs);
    static SymPtr BlockOpen(Rhs rhs);
    static SymPtr BlockClose(Rhs rhs);
    static SymPtr PureDecl(Rhs rhs);
    static SymPtr InitDecl(Rhs rhs);
    static SymPtr Assignment(Rhs rhs);
    static SymPtr GroupAssignment(Rhs rhs);
    static SymPtr KnownCtxName(Rhs rhs);
    static SymPtr CtxName(Rhs rhs);
    static SymPtr ObjName(Rhs rhs);
    static SymPtr QualifiedObjName(Rhs rhs);
    static SymPtr Type(Rhs rhs);
    static SymPtr Type2(Rhs rhs);
    static SymPtr UnOper(Rhs rhs);
    static SymPtr Expression(Rhs rhs);
    static SymPtr NameValue(Rhs rhs);
    static SymPtr NopExpr(Rhs rhs);
    static SymPtr OtherExpression(Rhs rhs);
    static SymPtr BoolConst(Rhs rhs);
    static SymPtr IntConst(Rhs rhs);
    static SymPtr NumConst(Rhs rhs);
    static SymPtr TimeConst(Rhs rhs);
    static SymPtr SizeConst(Rhs rhs);
    static SymPtr StringConst(Rhs rhs);
    static SymPtr QuotedConst(Rhs rhs);
    static SymPtr SpecialName(Rhs rhs);
    static SymPtr NewArray1(Rhs rhs);
    static SymPtr NewArray1P(Rhs rhs);
    static SymPtr ArrayAdd(Rhs rhs);
    static SymPtr ArrayAddP(Rhs rhs);

    // actions of the expressions and calls
    static SymPtr UnaryOp(Rhs rhs);
    static SymPtr BinaryOp(Rhs rhs);
    static SymPtr FunctionCall(Rhs rhs);
    static SymPtr ProcedureCall(Rhs rhs);
    static SymPtr NewArray0(Rhs rhs);
    static SymPtr NewArrayFor1(Rhs rhs);
    static SymPtr NewArrayFor1P(Rhs rhs);
    static SymPtr ArrayAdd2(Rhs rhs);
    static SymPtr ArrayAdd2P(Rhs rhs);
    static SymPtr NewList0(Rhs rhs);
    static SymPtr NewList1(Rhs rhs);
    static SymPtr ListAdd(Rhs rhs);

    // helpers of the expressions and calls
    static SymPtr cloneOp(const SynSym &l, const TokenSym &op, const SynSym &r);
    // an addr[] for an address, else an array without item type
    static std::unique_ptr<WkxArraySym> newArrayFor(const SynSym &item);
    [[noreturn]] static void conversionError(const SynSym &sym, const String &type);
};

#endif
