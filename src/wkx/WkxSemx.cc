/*
 * Turns the parser's reductions into symbols and declarations while the input is being parsed. An
 * action gets the symbols of its rule's right side in rhs, checks their class, acts at once on the
 * current context and returns the symbol for the left side. Names are looked up through TheCtx,
 * which block actions push and pop on TheContexts. Values reach a declared item through assign(),
 * which stores a copy converted to the declared type. Bad input is reported with its location and
 * ends in cfgExit(). start() must come before the first action, and stop() ends the parse.
 */
#include "wkx/WkxSemx.h"

#include "wkx/BoolSym.h"
#include "wkx/ExpressionSym.h"
#include "wkx/KnownNamesSym.h"
#include "wkx/NumSym.h"
#include "wkx/RateSym.h"
#include "wkx/SizeSym.h"
#include "wkx/StringSym.h"
#include "wkx/SymTblItem.h"
#include "wkx/TimeSym.h"
#include "wkx/TokenSym.h"
#include "wkx/WkxArraySym.h"
#include "wkx/WkxBuiltins.h"
#include "wkx/WkxCtx.h"
#include "wkx/WkxIntSym.h"
#include "wkx/WkxLexer.h"
#include "wkx/WkxListSym.h"
#include "wkx/WkxNameSym.h"
#include "wkx/WkxNetAddrArraySym.h"
#include "wkx/WkxNetAddrRange.h"
#include "wkx/WkxNetAddrSym.h"
#include "wkx/WkxNodeSym.h"
#include "wkx/WkxQualifSym.h"
#include "wkx/semxHelpers.h"
#include "wkx/wkxLiterals.h"
#include "xstd/Assert.h"
#include "xstd/BigSize.h"
#include "xstd/NetAddr.h"
#include "xstd/Rnd.h"
#include "xstd/cfgMessage.h"
#include "xstd/gadgets.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <utility>

using SymPtr = WkxSemx::SymPtr;
using Rhs = WkxSemx::Rhs;

// The innermost open context. It is null outside start() and stop(), and the lookups assert it.
WkxCtx *WkxSemx::TheCtx = nullptr;
// The last name reduced by CtxName(). BlockOpen() gives it to the new context, and Statement()
// empties it so that a later block does not pick up the name of a finished statement.
String WkxSemx::TheCtxName("");
WkxSemx::Syms WkxSemx::TheAgents;
WkxSemx::Syms WkxSemx::TheNetPipes;
WkxSemx::Syms WkxSemx::TheAddrMaps;
SymPtr WkxSemx::TheBench;
WkxSemx::Syms WkxSemx::ThePhases;
WkxSemx::Syms WkxSemx::TheStatsSamples;
// Unlike the lists above, this one survives clear(); only Reset() empties it here.
WkxSemx::Syms WkxSemx::TheSubstGroups;
Time WkxSemx::TheWorkingSetLength;
// Reset() puts back the same -1.
int WkxSemx::TheWorkingSetCap = -1;

namespace {

// the contexts of the parse, the root first and the current one last
Array<std::unique_ptr<WkxCtx>> TheContexts;

// shuffles randomized group assignments; default seed, so that every host
// parsing one file splits it the same way
std::unique_ptr<RndGen> TheShuffleGen;

// A cloning factor may make this many items at most, so that a typo cannot
// exhaust memory.
constexpr int64_t TheCloneLimit = 1048576;

// Does nothing to a root that is already there, so start() and Reset() may call it freely. The
// bool result lets it run as the initializer of TheRootMade, which stands below TheContexts so
// that the array is constructed first.
bool makeRoot() {
    if (TheContexts.empty())
        TheContexts.append(std::make_unique<WkxCtx>(String(""), nullptr));
    TheRootCtx = TheContexts[0].get();
    return true;
}

// the root context exists from static initialisation on
const bool TheRootMade = makeRoot();

// a checked child of a reduction viewed as its class
template <class T> const T &child(const SymPtr &sym, const char *type) {
    return symAs<T>(*sym, type);
}

// A const SymPtr still points to a mutable symbol, so this needs no const_cast.
template <class T> T &mutableChild(const SymPtr &sym, const char *type) {
    return symAs<T>(*sym, type);
}

// takes a checked child over from the parser, which would delete it
template <class T> std::unique_ptr<T> takeChild(SymPtr &sym, const char *type) {
    // The check runs while sym still owns the child. The released pointer is dropped on purpose:
    // view refers to the same object, already with the right type.
    T &view = symAs<T>(*sym, type);
    sym.release();
    return std::unique_ptr<T>(&view);
}

const TokenSym &token(const SymPtr &sym) {
    return child<TokenSym>(sym, "Token");
}

// Unlike takeExpression(), this converts nothing: the symbol has to be an Expression already.
const ExpressionSym &expression(const SynSym &sym) {
    return symAs<ExpressionSym>(sym, "Expression");
}

const ExpressionSym &expression(const SymPtr &sym) {
    return expression(*sym);
}

// the child as an expression: itself, or a converted copy
SymPtr takeExpression(SymPtr &sym) {
    // Moving leaves the parser's slot null, so the symbol lives on as the result of the action
    // instead of being deleted with the right side.
    if (sym->isA("Expression"))
        return std::move(sym);
    // The original stays in the parser's slot here; only the copy is handed on.
    return WkxSemx::cast(*sym, "Expression");
}

SymPtr node(const char *type) {
    return std::make_unique<WkxNodeSym>(type);
}

// the declaration's location, or none
FileLoc declLoc(const String &name) {
    // An undeclared name is not an error here. It gives an empty FileLoc, which nameNode()
    // recognises by its empty file name.
    Assert(WkxSemx::TheCtx);
    const std::unique_ptr<SymTblItem> *const slot = WkxSemx::TheCtx->find(name);
    if (!slot)
        return FileLoc();
    Assert(*slot);
    return (*slot)->loc();
}

// a name node that takes its declaration's location when there is one
SymPtr nameNode(const char *kind, const String &name, const FileLoc &tokenLoc) {
    const FileLoc decl = declLoc(name);
    // A declaration without a file name counts as having no location, so names declared internally
    // are reported where they are used.
    return std::make_unique<WkxNameSym>(kind, name, decl.name().len() > 0 ? decl : tokenLoc);
}

RndGen &shuffleGen() {
    // Made on first use and dropped by Reset(), so the next parse after a Reset() draws the same
    // sequence again.
    if (!TheShuffleGen)
        TheShuffleGen = std::make_unique<RndGen>();
    return *TheShuffleGen;
}

void dropAll(WkxSemx::Syms &syms) {
    while (!syms.empty())
        syms.pop();
}

// the item of a names array of a group assignment
const TokenSym &nameAt(const WkxArraySym &names, const int idx) {
    return symAs<TokenSym>(*names.item(idx), "KnownCtxName");
}

} // namespace

// ------------------------------------------------------------- life cycle

void WkxSemx::start() {
    // TheCtx must be null, so a second start() needs a stop() first. A root that exists already is
    // kept with its contents; after stop() a new one is made.
    Assert(!TheCtx);
    makeRoot();
    Assert(TheContexts.count() == 1);
    TheCtx = TheRootCtx;
    Assert(TheCtx);
}

// Pops the contexts from the innermost outwards, however many blocks are still open. Both raw
// pointers must be cleared as well, since the objects they point to belonged to TheContexts.
void WkxSemx::stop() {
    while (!TheContexts.empty())
        TheContexts.pop();
    TheCtx = nullptr;
    TheRootCtx = nullptr;
}

// Leaves TheBench, TheSubstGroups, the working set values and the contexts alone; Reset() is the
// one that covers those too.
void WkxSemx::clear() {
    dropAll(TheAgents);
    dropAll(TheNetPipes);
    dropAll(TheAddrMaps);
    dropAll(ThePhases);
    dropAll(TheStatsSamples);
}

void WkxSemx::substUniques() {
    WkxBuiltins::substUniques();
}

// Returns to the state before the first parse: a fresh root exists, but TheCtx stays null until
// start(), as start() asserts. makeRoot() has to come after stop(), which would throw the new root
// away.
void WkxSemx::Reset() {
    stop();
    clear();
    dropAll(TheSubstGroups);
    TheBench.reset();
    TheCtxName = "";
    TheWorkingSetLength = Time();
    TheWorkingSetCap = -1;
    TheShuffleGen.reset();
    WkxBuiltins::forgetUniques();
    makeRoot();
}

// ---------------------------------------------------------------- lookups

SymTblItem *WkxSemx::findDecl(const TokenSym &name) {
    // Gives null for an undeclared name and leaves the reaction to the caller; declaredItem() is
    // the variant that ends the run instead.
    Assert(TheCtx);
    std::unique_ptr<SymTblItem> *const slot = TheCtx->find(name.spelling());
    if (!slot)
        return nullptr;
    Assert(*slot);
    return slot->get();
}

SymTblItem &WkxSemx::declaredItem(const TokenSym &name) {
    // Returns only when there is an item, so callers need no check. For a dotted name the message
    // leaves open which part is missing, because the lookup takes the whole spelling at once.
    if (SymTblItem *const item = findDecl(name))
        return *item;
    cfgMessage(name.loc()) << "`" << name.spelling()
                           << (name.spelling().chr('.') ? "' or its component is not declared"
                                                        : "' is not declared");
    cfgExit();
}

// Tells two failures apart: a name nobody declared, and one declared but without a value, such as
// a variable not yet assigned or one that was assigned an undefined expression.
SynSym &WkxSemx::definedValue(const TokenSym &name) {
    SymTblItem &item = declaredItem(name);
    if (!item.sym()) {
        cfgMessage(name.loc()) << "`" << name.spelling() << "' is not defined";
        cfgExit();
    }
    return *item.sym();
}

FileLoc WkxSemx::declLocation(const TokenSym &name) {
    return declLoc(name.spelling());
}

SymTblItem &WkxSemx::declare(const String &typeName, const String &name, const FileLoc &loc) {
    Assert(TheCtx);
    auto item = std::make_unique<SymTblItem>(typeName, name);
    item->loc(loc);
    // The reference is taken before the move, after which item is null.
    SymTblItem &declared = *item;
    TheCtx->addItem(std::move(item));
    // Runs after the item is in the context. An unknown type name ends the run here, so declare()
    // returns only for known types.
    newObjectOfType(declared);
    return declared;
}

// Has three outcomes: a block value leaves the item as it is, an undefined value clears it, and
// any other value is stored as a copy converted to the item's declared type. The caller keeps its
// value in each case.
void WkxSemx::assign(SymTblItem &item, const SynSym &value) {
    // a block has set what it set already
    if (value.isA("NopExpr"))
        return;
    // The next line drops the item's old value, so value must not be that same object. An
    // assignment of a variable to itself passes, because NameValue() hands out a copy.
    Assert(&value != item.sym());
    item.sym(nullptr);
    if (value.isA("UndefOpExpr"))
        return;
    SymPtr copy = value.clone(item.typeName());
    if (!copy) {
        cfgMessage(value.loc()) << "assignment of incompatible type; "
                                << "no default conversion from `" << value.type() << "' to `"
                                << item.typeName() << "'";
        cfgExit();
    }
    item.sym(std::move(copy));
}

// Never returns null: a failed conversion ends the run in conversionError(). Call clone() directly
// where a failed conversion needs another message first, as cloneOp() does.
SymPtr WkxSemx::cast(const SynSym &sym, const String &type) {
    SymPtr copy = sym.clone(type);
    if (!copy)
        conversionError(sym, type);
    return copy;
}

void WkxSemx::conversionError(const SynSym &sym, const String &type) {
    cfgMessage(sym.loc()) << "no conversion from `" << sym.type() << "' to `" << type << "'";
    cfgExit();
}

// ------------------------------------------------------------------ types

const WkxKnownTypes WkxSemx::TheKnownTypes;

bool WkxSemx::isKnownType(const String &name) {
    return TheKnownTypes.has(name);
}

// Some types come with an object from the start. For the others newObject() gives null and the
// item has no value until it is assigned, which definedValue() reports as not defined.
void WkxSemx::newObjectOfType(SymTblItem &item) {
    if (!isKnownType(item.typeName())) {
        cfgMessage(item.loc()) << "unknown type `" << item.typeName() << "'";
        cfgExit();
    }
    if (SymPtr object = TheKnownTypes.newObject(item.typeName()))
        item.sym(std::move(object));
}

// ------------------------------------------------------ statement actions

SymPtr WkxSemx::Code(Rhs rhs) {
    // The statements took effect when they were reduced, before this action runs. The nodes
    // returned by the statement actions carry no values; they only name the grammar symbol for the
    // next check.
    rhs[0]->cast("StatementSeq");
    return node("Code");
}

SymPtr WkxSemx::EmptyStatementSeq(Rhs) {
    return node("StatementSeq");
}

SymPtr WkxSemx::StatementSeq(Rhs rhs) {
    rhs[0]->cast("Statement");
    rhs[1]->cast("StatementSeq");
    return node("StatementSeq");
}

SymPtr WkxSemx::Statement(Rhs rhs) {
    rhs[0]->cast("SimpleStatement");
    // The name belongs to the statement that has just ended. Without this, a block standing on its
    // own afterwards would get it as its context name.
    TheCtxName = "";
    return node("Statement");
}

SymPtr WkxSemx::Statement2(Rhs rhs) {
    rhs[0]->cast("BlockStatement");
    return node("Statement");
}

SymPtr WkxSemx::EmptyStatement(Rhs) {
    return node("SimpleStatement");
}

SymPtr WkxSemx::SimpleStatement(Rhs) {
    return node("SimpleStatement");
}

SymPtr WkxSemx::ExprStatement(Rhs) {
    return node("ExprStatement");
}

SymPtr WkxSemx::DeclStatement(Rhs) {
    return node("DeclStatement");
}

// Both context switches are over by now: BlockOpen() and BlockClose() ran when their own symbols
// were reduced, around the code between them.
SymPtr WkxSemx::BlockStatement(Rhs rhs) {
    rhs[0]->cast("BlockOpen");
    rhs[1]->cast("Code");
    rhs[2]->cast("BlockClose");
    return node("BlockStatement");
}

// In an assignment such as s = { ... }, CtxName() has left "s" in TheCtxName, so the new context
// is named "s". Its parent is the context that was current. TheContexts owns it and TheCtx only
// points to it.
SymPtr WkxSemx::BlockOpen(Rhs) {
    Assert(TheCtx);
    TheContexts.append(std::make_unique<WkxCtx>(TheCtxName, TheCtx));
    TheCtx = TheContexts.last().get();
    return node("BlockOpen");
}

SymPtr WkxSemx::BlockClose(Rhs) {
    // The root has no parent and must outlast the blocks, so it can't be closed here.
    Assert(TheCtx && TheCtx->parent());
    Assert(TheContexts.count() > 1 && TheContexts.last().get() == TheCtx);
    // Must come before the pop, which destroys the context that TheCtx points to and with it the
    // way to the parent.
    TheCtx = TheCtx->parent();
    TheContexts.pop();
    return node("BlockClose");
}

// Only a clash within the same context is an error. A name found in an enclosing context is
// shadowed with a warning and declared anew in the current one.
SymPtr WkxSemx::PureDecl(Rhs rhs) {
    const TokenSym &type = child<TokenSym>(rhs[0], "Type");
    const TokenSym &name = child<TokenSym>(rhs[1], "CtxName");
    if (name.spelling().chr('.'))
        semxFail(name.loc(), "declaration of a record member");

    Assert(TheCtx);
    if (const std::unique_ptr<SymTblItem> *const slot = TheCtx->find(name.spelling())) {
        const SymTblItem &earlier = **slot;
        const bool local = earlier.owner() == TheCtx;
        // An empty file name marks a declaration made internally. There is no place to point to
        // then, so the messages do without one.
        const bool located = earlier.loc().name().len() > 0;
        if (local && located) {
            cfgMessage(type.loc()) << "redeclaration of `" << name.spelling() << "';" << std::endl;
            semxFail(earlier.loc(), "possible location of the previous declaration");
        }
        if (local) {
            cfgMessage(type.loc())
                << "redeclaration of internally declared `" << name.spelling() << "';";
            cfgExit();
        }
        if (located) {
            cfgMessage(type.loc()) << "warning: local `" << name.spelling()
                                   << "' shadows earlier declaration" << std::endl;
            cfgMessage(earlier.loc()) << "warning: this is the shadowed declaration" << std::endl;
        } else {
            cfgMessage(type.loc()) << "warning: local `" << name.spelling()
                                   << "' shadows internal declaration" << std::endl;
        }
    }
    // The item gets the location of the type, where the declaration begins, and nameNode() later
    // gives that location to uses of the name. The node carries the item so that InitDecl() needs
    // no second lookup.
    SymTblItem &item = declare(type.spelling(), name.spelling(), type.loc());
    return std::make_unique<WkxNodeSym>("PureDecl", &item);
}

// The declaration was reduced before the expression after it, so the new name is already visible
// in its own initializer. In a declaration like int a = a, the right side finds the new a, which
// has no value yet unless its type came with an object.
SymPtr WkxSemx::InitDecl(Rhs rhs) {
    const WkxNodeSym &decl = child<WkxNodeSym>(rhs[0], "PureDecl");
    Assert(decl.item());
    assign(*decl.item(), expression(rhs[2]));
    return node("InitDecl");
}

SymPtr WkxSemx::Assignment(Rhs rhs) {
    const TokenSym &name = child<TokenSym>(rhs[0], "KnownCtxName");
    // The name node holds a spelling and not the item, hence the lookup. With a block on the right
    // side the expression is a NopExpr, and assign() keeps what the block has set.
    assign(declaredItem(name), expression(rhs[2]));
    return node("Assignment");
}

// Spreads one value over k names. A value that is no array goes to each name whole, as a separate
// copy. An array is cut into k consecutive parts of order: six items for three names give shares
// 2, 2, 2, so the first name gets items 0 and 1, the second 2 and 3, the third 4 and 5.
SymPtr WkxSemx::GroupAssignment(Rhs rhs) {
    WkxArraySym &names = mutableChild<WkxArraySym>(rhs[1], "KnownNames");
    const ExpressionSym &value = expression(rhs[4]);
    if (names.itemType() != "KnownCtxName")
        semxFail(names.loc(), "only variable names are allowed as items "
                              "of the array on the left side of a group assignment");
    const int k = names.count();
    // Also keeps the divisions by k below from dividing by zero.
    Assert(k > 0);

    if (!value.isA("Array")) {
        for (int i = 0; i < k; ++i)
            assign(declaredItem(nameAt(names, i)), value);
        return node("Assignment");
    }

    const WkxArraySym &items = symAs<WkxArraySym>(value, "Array");
    const int n = items.count();
    // Indexes are reordered instead of the items, so the array on the right side stays as it was.
    Array<int> order;
    for (int i = 0; i < n; ++i)
        order.append(i);
    Array<int> shares;
    if (names.hasUnequalProbs()) {
        RndGen &gen = shuffleGen();
        // Swapping keeps each index in order exactly once, so no item can land in two groups. With
        // an empty array the body does not run and the remainder by n is never taken.
        for (int i = 0; i < n; ++i)
            std::swap(order[i], order[gen.trial() % n]);
        names.groupShares(n, shares);
    } else {
        // An empty array passes, since 0 is divisible by any k, and each name then gets an empty
        // part.
        if (n % k != 0) {
            cfgMessage(names.loc())
                << "mismatch in the array sizes in non-randomized group assignment: " << n
                << " is not divisible by " << k;
            cfgExit();
        }
        for (int i = 0; i < k; ++i)
            shares.append(n / k);
    }
    Assert(shares.count() == k);

    // Runs on from one name to the next, so each part starts where the previous one ended. The
    // test against n in the inner loop keeps it inside order even if the shares add up to more
    // than n.
    int pos = 0;
    for (int i = 0; i < k; ++i) {
        // Made by the source array itself, so the part is of its kind and item type even when its
        // share is 0.
        std::unique_ptr<WkxArraySym> part = items.makeEmpty(items.itemType());
        while (part->count() < shares[i] && pos < n)
            part->add(items.item(order[pos++])->cast("Expression"));
        assign(declaredItem(nameAt(names, i)), *part);
    }
    return node("Assignment");
}

SymPtr WkxSemx::NewArray1(Rhs rhs) {
    auto names = std::make_unique<KnownNamesSym>();
    names->add(rhs[0]->cast("KnownCtxName"));
    return names;
}

// The probability may be any expression that converts to a float; 25% arrives as 0.25, since
// NumConst() has scaled it already.
SymPtr WkxSemx::NewArray1P(Rhs rhs) {
    auto names = std::make_unique<KnownNamesSym>();
    names->add(rhs[0]->cast("KnownCtxName"), semxFloat(expression(rhs[2])));
    return names;
}

SymPtr WkxSemx::ArrayAdd(Rhs rhs) {
    // the parser deletes the old array after this action, so it is taken
    // over instead of copied: nobody else can see the difference
    std::unique_ptr<WkxArraySym> names = takeChild<WkxArraySym>(rhs[0], "KnownNames");
    names->add(rhs[2]->cast("KnownCtxName"));
    return names;
}

// The name stands at index 2 and its probability at index 4, with the separators between them.
SymPtr WkxSemx::ArrayAddP(Rhs rhs) {
    std::unique_ptr<WkxArraySym> names = takeChild<WkxArraySym>(rhs[0], "KnownNames");
    names->add(rhs[2]->cast("KnownCtxName"), semxFloat(expression(rhs[4])));
    return names;
}

// ----------------------------------------------------------------- names

SymPtr WkxSemx::KnownCtxName(Rhs rhs) {
    const TokenSym &name = child<TokenSym>(rhs[0], "CtxName");
    // Called only for its check: an undeclared name ends the run here, before an assignment is
    // reduced.
    declaredItem(name);
    return nameNode("KnownCtxName", name.spelling(), name.loc());
}

// Besides making the node, this records the name for a block that may follow. The location is the
// one ObjName() chose, which is the declaration's if there is one.
SymPtr WkxSemx::CtxName(Rhs rhs) {
    const TokenSym &name = child<TokenSym>(rhs[0], "ObjName");
    TheCtxName = name.spelling();
    return std::make_unique<WkxNameSym>("CtxName", name.spelling(), name.loc());
}

SymPtr WkxSemx::ObjName(Rhs rhs) {
    const TokenSym &name = token(rhs[0]);
    return nameNode("ObjName", name.spelling(), name.loc());
}

// Builds a dotted name from the right: for a.b.c the tail "b.c" comes first, then "a.b.c". The
// tail is looked up as a name of its own on the way, but that affects only its location, which is
// dropped here in favour of the whole name's declaration or the head.
SymPtr WkxSemx::QualifiedObjName(Rhs rhs) {
    const TokenSym &head = token(rhs[0]);
    const TokenSym &tail = child<TokenSym>(rhs[2], "ObjName");
    return nameNode("ObjName", head.spelling() + "." + tail.spelling(), head.loc());
}

SymPtr WkxSemx::Type(Rhs rhs) {
    const TokenSym &name = token(rhs[0]);
    return std::make_unique<WkxNameSym>("Type", name.spelling(), name.loc());
}

SymPtr WkxSemx::Type2(Rhs rhs) {
    const TokenSym &name = token(rhs[0]);
    // The brackets become part of the type name, so T[] is looked up among the known types under
    // that spelling.
    return std::make_unique<WkxNameSym>("Type", name.spelling() + "[]", name.loc());
}

SymPtr WkxSemx::UnOper(Rhs rhs) {
    const TokenSym &op = token(rhs[0]);
    return std::make_unique<WkxNameSym>("UnOper", op.spelling(), op.loc());
}

// ------------------------------------------------- expressions and constants

SymPtr WkxSemx::Expression(Rhs rhs) {
    return takeExpression(rhs[0]);
}

// Returns a converted copy, so operators and assignments that use it do not touch the stored
// value. An undeclared or undefined name ends the run.
SymPtr WkxSemx::NameValue(Rhs rhs) {
    return cast(definedValue(child<TokenSym>(rhs[0], "ObjName")), "Expression");
}

// Lets a block stand where a value is expected. Its statements have run already, and the NopExpr
// tells assign() to store nothing.
SymPtr WkxSemx::NopExpr(Rhs rhs) {
    rhs[0]->cast("BlockStatement");
    return node("NopExpr");
}

// Serves both the round and the square brackets, whose content is at index 1.
SymPtr WkxSemx::OtherExpression(Rhs rhs) {
    return takeExpression(rhs[1]);
}

SymPtr WkxSemx::BoolConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    SymPtr value = std::make_unique<BoolSym>(tok.id() == BOOL_TRUE_TOKEN);
    value->setLoc(tok.loc());
    return value;
}

// A leading 0 selects octal, so 017 gives 15. Reading stops at the first character that is no
// digit of the base, so 019 gives 1. Values too large for an int are held at the maximum:
// 3000000000 gives 2147483647.
SymPtr WkxSemx::IntConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    const char *digit = tok.spelling().cstr();
    const int base = digit[0] == '0' ? 8 : 10;
    int64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*digit)); ++digit) {
        const int d = *digit - '0';
        if (d >= base)
            break;
        value = value * base + d;
        // Checked after each digit, so value is at most INT32_MAX before the next multiplication
        // and cannot overflow 64 bits.
        if (value > INT32_MAX) {
            value = INT32_MAX;
            break;
        }
    }
    SymPtr sym = std::make_unique<WkxIntSym>(static_cast<int>(value));
    sym->setLoc(tok.loc());
    return sym;
}

// strtod() stops at the percent sign, and that rest is what marks a percentage: 12.5% is read as
// 12.5 with "%" left over and becomes 0.125. A literal such as 1e999 overflows to infinity and is
// refused.
SymPtr WkxSemx::NumConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    char *rest = nullptr;
    double value = std::strtod(tok.spelling().cstr(), &rest);
    // a percentage
    if (rest && *rest)
        value *= 0.01;
    // no operator or reader copes with an infinite literal
    if (!std::isfinite(value)) {
        cfgMessage(tok.loc()) << "malformed number constant: '" << tok.spelling() << "'";
        cfgExit();
    }
    SymPtr sym = std::make_unique<NumSym>(value);
    sym->setLoc(tok.loc());
    return sym;
}

SymPtr WkxSemx::TimeConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    Time t;
    if (!wkxIsRelTime(tok.spelling(), t)) {
        cfgMessage(tok.loc()) << "malformed time constant: '" << tok.spelling() << "'";
        cfgExit();
    }
    SymPtr sym = std::make_unique<TimeSym>(t);
    // The constant keeps its token's location because later conversion errors are reported at the
    // location of the symbol.
    sym->setLoc(tok.loc());
    return sym;
}

SymPtr WkxSemx::SizeConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    BigSize size;
    if (!wkxIsSize(tok.spelling(), size)) {
        cfgMessage(tok.loc()) << "malformed size constant: '" << tok.spelling() << "'";
        cfgExit();
    }
    SymPtr sym = std::make_unique<SizeSym>(size);
    sym->setLoc(tok.loc());
    return sym;
}

SymPtr WkxSemx::StringConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    SymPtr sym = std::make_unique<StringSym>(tok.spelling());
    sym->setLoc(tok.loc());
    return sym;
}

// The punctuation decides what the text is: two slashes make an absolute time, otherwise a "-"
// makes an address range, and the rest is a single address. The slash test comes first, so a text
// with two slashes is never tried as a range. One slash is not enough for a time, which leaves it
// free for the subnet bits of an address.
SymPtr WkxSemx::QuotedConst(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    const String &text = tok.spelling();
    SymPtr sym;
    const char *const slash = text.chr('/');
    if (slash && std::strchr(slash + 1, '/')) {
        Time t;
        if (!wkxIsAbsTime(text, t)) {
            cfgMessage(tok.loc()) << "malformed time constant: '" << text << "'";
            cfgExit();
        }
        sym = std::make_unique<TimeSym>(t);
    } else if (text.chr('-')) {
        WkxNetAddrRange range;
        if (!range.parse(text)) {
            cfgMessage(tok.loc()) << "malformed address range constant: '" << text << "'";
            cfgExit();
        }
        // Asked before toArraySym(), so that a range over the limit is refused without building
        // its array.
        if (!range.expandable()) {
            cfgMessage(tok.loc()) << "address range constant holds more than "
                                  << WkxNetAddrRange::TheExpansionLimit << " addresses: '" << text
                                  << "'";
            cfgExit();
        }
        sym = range.toArraySym();
        if (!sym) {
            cfgMessage(tok.loc()) << "malformed address range constant: '" << text << "'";
            cfgExit();
        }
    } else {
        String ifName;
        String host;
        int port = -1;
        int bits = -1;
        if (!wkxIsNetAddr(text, ifName, host, port, bits)) {
            cfgMessage(tok.loc()) << "malformed address constant: '" << text << "'";
            cfgExit();
        }
        auto addr = std::make_unique<WkxNetAddrSym>();
        addr->setVal(NetAddr(host, port));
        addr->setIfName(ifName);
        // bits stays -1 unless wkxIsNetAddr() sets it, so 0 counts as a given subnet and not as
        // none.
        if (bits >= 0)
            addr->setSubnet(bits);
        sym = std::move(addr);
    }
    sym->setLoc(tok.loc());
    return sym;
}

SymPtr WkxSemx::SpecialName(Rhs rhs) {
    const TokenSym &tok = token(rhs[0]);
    QualifSym::Kind kind = QualifSym::qfNone;
    switch (tok.id()) {
    case LMT_TOKEN:
        kind = QualifSym::qfLmt;
        break;
    case NOW_TOKEN:
        kind = QualifSym::qfNow;
        break;
    case NMT_TOKEN:
        kind = QualifSym::qfNmt;
        break;
    default:
        Assert(false);
    }
    SymPtr sym = std::make_unique<QualifSym>(kind);
    sym->setLoc(tok.loc());
    return sym;
}

// -------------------------------------------------------------- operators

SymPtr WkxSemx::UnaryOp(Rhs rhs) {
    const TokenSym &op = child<TokenSym>(rhs[0], "UnOper");
    return expression(rhs[1]).unOper(op.spelling());
}

// Tries the cases that depend on both operands first, and their order matters because one value
// may convert to several types. Both operands have been evaluated by now.
SymPtr WkxSemx::BinaryOp(Rhs rhs) {
    const ExpressionSym &l = expression(rhs[0]);
    const TokenSym &op = token(rhs[1]);
    const ExpressionSym &r = expression(rhs[2]);
    const String &o = op.spelling();

    // Comes before the type tests, as the left side of a clone may be of a type the other
    // operators do not handle.
    if (o == "**")
        return cloneOp(l, op, r);

    // Both sides are converted whatever the left one holds, so there is no short circuit: a right
    // side that does not convert to bool is an error even after a false &&.
    if (o == "&&" || o == "||" || o == "^^") {
        SymPtr lb = l.clone("bool");
        if (!lb)
            conversionError(l, "bool");
        lb->setLoc(op.loc());
        SymPtr rb = r.clone("bool");
        if (!rb)
            conversionError(r, "bool");
        rb->setLoc(op.loc());
        return expression(*lb).bnOper(o, *rb);
    }

    // Widens the left side so that a fraction on the right is not lost: in 3 * 2.5 the 3 becomes
    // 3.0. The opposite case, a float on the left, needs nothing here.
    if (l.canCast("int") && !r.canCast("int") && r.canCast("float")) {
        SymPtr lf = cast(l, "float");
        lf->setLoc(op.loc());
        return expression(*lf).bnOper(o, r);
    }

    // A number over a time is a rate: 10 divided by two seconds is ten per two seconds.
    if (o == "/" && r.canCast("time") && l.canCast("float"))
        return std::make_unique<RateSym>(semxFloat(l), semxTime(r));

    // A number over a rate is the time it takes: 100 at 50 per second gives 2 seconds. The
    // denominator is checked before the division, and the result must fit a 32-bit count of
    // seconds.
    if (o == "/" && r.canCast("rate") && l.canCast("float")) {
        SymPtr holder;
        const double perSec = semxConverted<RateSym>(r, "rate", holder).perSec();
        l.checkDenominator(perSec);
        const double secs = semxFloat(l) / perSec;
        if (!fitsInt32(secs)) {
            cfgMessage(l.loc()) << "time overflow as a result of `" << o << "'";
            cfgExit();
        }
        return std::make_unique<TimeSym>(Time::Secd(secs));
    }

    // The int 0 converts to all three, so it takes the number too: 5 * 0 is 0,
    // while 2.5 * 0 fails, as the language has always had it.
    if (o == "*" && l.canCast("float") &&
        (r.canCast("time") || r.canCast("size") || r.canCast("rate")))
        return r.bnOper(o, l);

    // All other pairs are left to the left operand, whose class decides what it accepts on the
    // right.
    return l.bnOper(o, r);
}

SymPtr WkxSemx::cloneOp(const SynSym &l, const TokenSym &, const SynSym &r) {
    // Uses clone() and not cast(), so that the message about the cloning factor can be printed
    // before conversionError() ends the run.
    SymPtr factorSym = r.clone("int");
    if (!factorSym) {
        cfgMessage(r.loc()) << "cloning factor must be an integer expression" << std::endl;
        conversionError(r, "int");
    }
    const int factor = symAs<WkxIntSym>(*factorSym, "int").value();
    if (factor < 0) {
        cfgMessage(r.loc()) << "negative cloning factor (" << factor << ")";
        cfgExit();
    }
    // For an array its items are counted, so an array of two cloned three times counts as 6
    // against the limit. The product is taken in 64 bits, where two ints cannot overflow. A factor
    // of 0 passes and gives an empty array.
    const int64_t each = l.isA("Array") ? symAs<WkxArraySym>(l, "Array").count() : 1;
    if (static_cast<int64_t>(factor) * each > TheCloneLimit) {
        cfgMessage(r.loc()) << "cloning factor (" << factor << ") makes more than " << TheCloneLimit
                            << " items";
        cfgExit();
    }
    std::unique_ptr<WkxArraySym> array = newArrayFor(l);
    for (int i = 0; i < factor; ++i)
        array->add(l);
    return array;
}

// The first item alone picks the class of the array; items added later go into whatever was made
// for it.
std::unique_ptr<WkxArraySym> WkxSemx::newArrayFor(const SynSym &item) {
    if (item.isA("addr"))
        return std::make_unique<WkxNetAddrArraySym>();
    return std::make_unique<WkxArraySym>();
}

// ----------------------------------------------------- arrays and lists

SymPtr WkxSemx::NewArray0(Rhs) {
    // With no item to judge by, an empty literal is a plain array, never the address kind.
    return std::make_unique<WkxArraySym>();
}

SymPtr WkxSemx::NewArrayFor1(Rhs rhs) {
    const ExpressionSym &item = expression(rhs[0]);
    std::unique_ptr<WkxArraySym> array = newArrayFor(item);
    array->add(item);
    return array;
}

SymPtr WkxSemx::NewArrayFor1P(Rhs rhs) {
    const ExpressionSym &item = expression(rhs[0]);
    const double prob = semxFloat(expression(rhs[2]));
    std::unique_ptr<WkxArraySym> array = newArrayFor(item);
    array->add(item, prob);
    return array;
}

// The array is taken over and returned, while the new item stays with the parser and is only read
// by add().
SymPtr WkxSemx::ArrayAdd2(Rhs rhs) {
    std::unique_ptr<WkxArraySym> array = takeChild<WkxArraySym>(rhs[0], "Array");
    array->add(expression(rhs[2]));
    return array;
}

SymPtr WkxSemx::ArrayAdd2P(Rhs rhs) {
    std::unique_ptr<WkxArraySym> array = takeChild<WkxArraySym>(rhs[0], "Array");
    array->add(expression(rhs[2]), semxFloat(expression(rhs[4])));
    return array;
}

SymPtr WkxSemx::NewList0(Rhs) {
    return std::make_unique<WkxListSym>("List");
}

SymPtr WkxSemx::NewList1(Rhs rhs) {
    auto list = std::make_unique<WkxListSym>("List");
    list->add(expression(rhs[0]));
    return list;
}

// Arguments are appended from left to right, so the list has them in the order written.
SymPtr WkxSemx::ListAdd(Rhs rhs) {
    std::unique_ptr<WkxListSym> list = takeChild<WkxListSym>(rhs[0], "List");
    list->add(expression(rhs[2]));
    return list;
}

// ------------------------------------------------------------------ calls

SymPtr WkxSemx::FunctionCall(Rhs rhs) {
    // The call happens during the reduction, so its arguments have been evaluated and its effects
    // precede those of the statements after it.
    return WkxBuiltins::callFunction(token(rhs[0]), child<WkxListSym>(rhs[2], "List"));
}

// A procedure has no value to pass on, so a bare node stands for the call.
SymPtr WkxSemx::ProcedureCall(Rhs rhs) {
    WkxBuiltins::callProcedure(token(rhs[0]), child<WkxListSym>(rhs[2], "List"));
    return node("Call");
}

// ---------------------------------------------------- the parser's table

static_assert(WkxParser::RuleCount == 78, "one action per rule");

// The parser's rule number is the index, so slot 0 stays null and the order must follow the
// grammar exactly. The static_assert above compares only the number of rules: two swapped entries
// would still compile and run the wrong action. Several rules may share one action, which then
// tells them apart by token or operator, as BinaryOp() does. The last two entries open and close a
// parse.
const WkxParser::Semantics WkxSemx::TheSemantics = {
    {
        nullptr,                     // 0 does not exist
        &WkxSemx::EmptyStatementSeq, // 1
        &WkxSemx::EmptyStatement,    // 2
        &WkxSemx::Code,              // 3
        &WkxSemx::StatementSeq,      // 4
        &WkxSemx::Statement,         // 5
        &WkxSemx::Statement2,        // 6
        &WkxSemx::SimpleStatement,   // 7
        &WkxSemx::SimpleStatement,   // 8
        &WkxSemx::DeclStatement,     // 9
        &WkxSemx::DeclStatement,     // 10
        &WkxSemx::ExprStatement,     // 11
        &WkxSemx::ExprStatement,     // 12
        &WkxSemx::BlockStatement,    // 13
        &WkxSemx::BlockClose,        // 14
        &WkxSemx::PureDecl,          // 15
        &WkxSemx::CtxName,           // 16
        &WkxSemx::ObjName,           // 17
        &WkxSemx::QualifiedObjName,  // 18
        &WkxSemx::Assignment,        // 19
        &WkxSemx::BlockOpen,         // 20
        &WkxSemx::Expression,        // 21 Bool
        &WkxSemx::Expression,        // 22 Int
        &WkxSemx::Expression,        // 23 Num
        &WkxSemx::Expression,        // 24 Time
        &WkxSemx::Expression,        // 25 Size
        &WkxSemx::Expression,        // 26 String
        &WkxSemx::QuotedConst,       // 27
        &WkxSemx::Expression,        // 28 Qualif
        &WkxSemx::NameValue,         // 29
        &WkxSemx::NopExpr,           // 30
        &WkxSemx::UnaryOp,           // 31
        &WkxSemx::BinaryOp,          // 32 -
        &WkxSemx::BinaryOp,          // 33 *
        &WkxSemx::BinaryOp,          // 34 /
        &WkxSemx::BinaryOp,          // 35 &&
        &WkxSemx::BinaryOp,          // 36 ||
        &WkxSemx::BinaryOp,          // 37 ^^
        &WkxSemx::BinaryOp,          // 38 ^
        &WkxSemx::BinaryOp,          // 39 **
        &WkxSemx::BinaryOp,          // 40 ..
        &WkxSemx::OtherExpression,   // 41 ( )
        &WkxSemx::NewArray0,         // 42
        &WkxSemx::NewArrayFor1,      // 43
        &WkxSemx::NewArrayFor1P,     // 44
        &WkxSemx::NewList0,          // 45
        &WkxSemx::NewList1,          // 46
        &WkxSemx::FunctionCall,      // 47
        &WkxSemx::ListAdd,           // 48
        &WkxSemx::BoolConst,         // 49
        &WkxSemx::BoolConst,         // 50
        &WkxSemx::IntConst,          // 51
        &WkxSemx::NumConst,          // 52
        &WkxSemx::NumConst,          // 53 percentage
        &WkxSemx::TimeConst,         // 54
        &WkxSemx::SizeConst,         // 55
        &WkxSemx::StringConst,       // 56
        &WkxSemx::SpecialName,       // 57 lmt
        &WkxSemx::SpecialName,       // 58 now
        &WkxSemx::SpecialName,       // 59 nmt
        &WkxSemx::UnOper,            // 60 -
        &WkxSemx::UnOper,            // 61 +
        &WkxSemx::UnOper,            // 62 !
        &WkxSemx::OtherExpression,   // 63 [ ]
        &WkxSemx::ArrayAdd2,         // 64
        &WkxSemx::ArrayAdd2P,        // 65
        &WkxSemx::BinaryOp,          // 66 +
        &WkxSemx::GroupAssignment,   // 67
        &WkxSemx::ArrayAdd,          // 68
        &WkxSemx::ArrayAddP,         // 69
        &WkxSemx::KnownCtxName,      // 70
        &WkxSemx::NewArray1,         // 71
        &WkxSemx::NewArray1P,        // 72
        &WkxSemx::Type,              // 73
        &WkxSemx::ProcedureCall,     // 74
        &WkxSemx::Type2,             // 75
        &WkxSemx::InitDecl,          // 76
        &WkxSemx::FunctionCall,      // 77 a time word, such as min, called
    },
    &WkxSemx::start,
    &WkxSemx::stop,
};
