// The lexer of the WKX configuration language: generated tables run by GLexer.
#ifndef TYXA_WKX_WKXLEXER_H
#define TYXA_WKX_WKXLEXER_H

#include "wkx/GLexer.h"

#include <cstdint>

// Token ids of the language (LexToken::id, TokenSym::id).
enum WkxTokenId {
    BAD_TOKEN = 0,           // unrecognised input
    END_TOKEN = 1,           // end of input
    NAME_TOKEN = 2,          // a name that is not one of the words below
    INT_TOKEN = 3,           // digits
    NUM_TOKEN = 4,           // a real number
    TIME_TOKEN = 5,          // a number with a time unit, or a time unit word
    SIZE_TOKEN = 6,          // a number with a size unit, or a size unit word
    BOOL_TRUE_TOKEN = 7,     // true yes on
    BOOL_FALSE_TOKEN = 8,    // false no off
    SQW_STR_TOKEN = 9,       // 'text', quotes removed
    DQW_STR_TOKEN = 10,      // "text", quotes removed
    BQW_STR_TOKEN = 11,      // `text`, backquotes removed
    PERCENT_TOKEN = 12,      // a number followed by %
    LINE_COMMENT_TOKEN = 13, // //
    COMMENT_BEG_TOKEN = 14,  // /*
    COMMENT_END_TOKEN = 15,  // */
    LT_TOKEN = 16,           // <
    LE_TOKEN = 17,           // <=
    GT_TOKEN = 18,           // >
    GE_TOKEN = 19,           // >=
    AND_TOKEN = 20,          // &&
    OR_TOKEN = 21,           // ||
    XOR_TOKEN = 22,          // ^^
    NOT_TOKEN = 23,          // !
    PLUS_TOKEN = 24,         // +
    MINUS_TOKEN = 25,        // -
    MUL_TOKEN = 26,          // *
    DIV_TOKEN = 27,          // /
    CARET_TOKEN = 28,        // ^
    ASSIGN_TOKEN = 29,       // =
    LPAREN_TOKEN = 30,       // (
    RPAREN_TOKEN = 31,       // )
    RBRACKET_TOKEN = 32,     // ]
    LBRACKET_TOKEN = 33,     // [
    LBRACE_TOKEN = 34,       // {
    RBRACE_TOKEN = 35,       // }
    DOT_TOKEN = 36,          // .
    SEMICOLON_TOKEN = 37,    // ;
    COLON_TOKEN = 38,        // :
    COMMA_TOKEN = 39,        // ,
    HASH_TOKEN = 40,         // #
    RANGE_TOKEN = 41,        // ..
    CLONE_TOKEN = 42,        // **
    LMT_TOKEN = 43,          // lmt
    NOW_TOKEN = 44,          // now
    NMT_TOKEN = 45,          // nmt
    WKX_TOKEN_END = 46       // first nonterminal id
};

class WkxLexer : public GLexer {
public:
    // columns of the transition table: end of input, then the 128 7-bit characters
    static constexpr int ColumnCount = 129;
    static const int StateCount;

    // displayName is the file part of every location the lexer makes
    WkxLexer(std::istream &aStream, const String &aDisplayName);

    int transition(int state, int ch) const override;

private:
    static void StripSQuote(LexToken &token);
    static void StripDQuote(LexToken &token);
    static void StripBQuote(LexToken &token);

    static const int16_t TheTransitions[][ColumnCount];
    static const LexAccept TheAccepts[];
};

#endif
