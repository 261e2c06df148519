// The parser's token source: lexers over the configuration, its includes and command outputs.
#ifndef TYXA_WKX_WKXPP_H
#define TYXA_WKX_WKXPP_H

#include "wkx/GTokenSrc.h"
#include "xstd/Array.h"
#include "xstd/String.h"

#include <iosfwd>
#include <memory>

class WkxLexer;

class WkxPp : public GTokenSrc {
public:
    // the configuration file counts as one of these
    static constexpr int MaxDepth = 256;

    // include directories, tried in order after the name as written
    static Array<String> TheDirs;

    // opens the file ("-" reads standard input); exits with -1 when it cannot
    explicit WkxPp(const String &fname);
    ~WkxPp() override;

    WkxPp(const WkxPp &) = delete;
    WkxPp &operator=(const WkxPp &) = delete;

    // the next token for the grammar; the end of the configuration file comes last
    LexToken nextToken() override;

    // the top lexer; aborts when none is left
    WkxLexer &lexer();

protected:
    // one lexer with the stream it reads and the last token it gave
    struct Level {
        std::unique_ptr<std::istream> stream;
        std::unique_ptr<WkxLexer> lexer;
        LexToken last;
    };

    void fetch();
    void skipLineComment();
    void skipBlockComment();
    void directive();
    void runCommand();

    void open(const String &name);
    void push(std::unique_ptr<std::istream> stream, const String &name);
    void pop();
    void printChain() const;

    Array<std::unique_ptr<Level>> theLevels; // the configuration file at the bottom
};

#endif
