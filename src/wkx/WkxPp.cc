#include "wkx/WkxPp.h"

#include "wkx/WkxLexer.h"
#include "xstd/cfgMessage.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

Array<String> WkxPp::TheDirs;

// The name that locations inside a command's output carry.
static String CommandName(const String &cmd) {
    const String text = cmd.len() > 13 ? cmd(0, 10) + "..." : cmd;
    return String("`") + text + "`";
}

// A readable file, or none. A directory opens as a stream that reads
// nothing, so it would pass for an empty configuration: refuse it.
static std::unique_ptr<std::istream> OpenFile(const String &path) {
    struct stat st;
    if (::stat(path.cstr(), &st) == 0 && S_ISDIR(st.st_mode))
        return nullptr;
    auto in = std::make_unique<std::ifstream>(path.cstr(), std::ios::in | std::ios::binary);
    if (!in->is_open())
        return nullptr;
    in->peek();
    if (in->bad())
        return nullptr;
    in->clear(); // an empty file is fine
    return in;
}

WkxPp::WkxPp(const String &fname) {
    open(fname);
}

WkxPp::~WkxPp() {
    while (!theLevels.empty())
        pop();
}

WkxLexer &WkxPp::lexer() {
    if (theLevels.empty()) {
        cfgInternalMessage(__FILE__, __LINE__) << "internal error, lost lexer?";
        cfgAbort();
    }
    return *theLevels.last()->lexer;
}

// Consumed tokens are handled in this loop rather than by recursion, so that
// long runs of comments or deep comment nesting cannot exhaust the stack.
LexToken WkxPp::nextToken() {
    fetch();
    for (;;) {
        switch (theToken.id) {
        case END_TOKEN:
            pop();
            if (theLevels.empty())
                return theToken;
            fetch();
            break;
        case LINE_COMMENT_TOKEN:
            skipLineComment();
            break;
        case COMMENT_BEG_TOKEN:
            skipBlockComment();
            break;
        case BQW_STR_TOKEN:
            if (theToken.spelling.len() > 0)
                runCommand();
            else
                fetch();
            break;
        case HASH_TOKEN:
            if (!theToken.atLineStart)
                return theToken;
            directive();
            break;
        default:
            return theToken;
        }
    }
}

void WkxPp::fetch() {
    WkxLexer &lex = lexer();
    theToken = lex.nextToken();
    theLevels.last()->last = theToken;
}

void WkxPp::skipLineComment() {
    const int line = theToken.loc.line();
    do {
        fetch();
    } while (theToken.id != END_TOKEN && theToken.loc.line() == line);
}

// Comments nest; the stack holds where each open comment started.
void WkxPp::skipBlockComment() {
    Array<FileLoc> starts;
    starts.append(theToken.loc);
    while (!starts.empty()) {
        fetch();
        if (theToken.id == END_TOKEN)
            return; // an unclosed comment ends with its input
        if (theToken.id == COMMENT_BEG_TOKEN) {
            cfgMessage(theToken.loc) << "warning: nested /* comments */" << std::endl;
            cfgMessage(starts.last())
                << "warning: start of a surrounding /* comment */" << std::endl;
            starts.append(theToken.loc);
        } else if (theToken.id == COMMENT_END_TOKEN) {
            starts.pop(1);
        }
    }
    fetch();
}

void WkxPp::directive() {
    const FileLoc hashLoc = theToken.loc;
    fetch();
    if (theToken.id != NAME_TOKEN) {
        cfgMessage(theToken.loc) << "malformed preprocessor directive near `" << theToken.spelling
                                 << "'";
        cfgExit();
    }
    // a lone # ends its line; the name then starts ordinary text
    if (theToken.loc != hashLoc)
        return;

    const LexToken name = theToken;
    fetch();
    if (name.spelling != "include") {
        cfgMessage(name.loc) << "unknown preprocessor #directive `" << name.spelling << "'";
        cfgExit();
    }
    if (theToken.id != DQW_STR_TOKEN) {
        cfgMessage(theToken.loc) << "`#include' expects \"FILENAME\", got `" << theToken.spelling
                                 << "'";
        cfgExit();
    }
    open(theToken.spelling);
    fetch();
}

void WkxPp::runCommand() {
    const String cmd = theToken.spelling;
    std::string output;
    bool ok = false;
    if (FILE *const pipe = ::popen(cmd.cstr(), "r")) {
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof(buf), pipe)) > 0)
            output.append(buf, got);
        const bool readOk = !std::ferror(pipe);
        const int status = ::pclose(pipe);
        // a command killed by a signal fails too
        ok = readOk && status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ok) {
        cfgMessage(theToken.loc) << "command `" << cmd << "' probably failed.";
        cfgExit();
    }
    push(std::make_unique<std::istringstream>(std::move(output)), CommandName(cmd));
    fetch();
}

void WkxPp::open(const String &name) {
    if (name == "-") {
        // shares the buffer of std::cin; deleting this stream leaves std::cin alone
        push(std::make_unique<std::istream>(std::cin.rdbuf()), name);
        return;
    }

    Array<String> tried;
    tried.append(name);
    for (int i = 0; i < TheDirs.count(); ++i)
        tried.append(TheDirs[i] + "/" + name);

    for (int i = 0; i < tried.count(); ++i) {
        if (std::unique_ptr<std::istream> in = OpenFile(tried[i])) {
            push(std::move(in), tried[i]);
            return;
        }
    }

    printChain();
    std::ostream &os = cfgMessage(theToken.loc) << "cannot open `" << name << "';"
                                                << " tried " << tried.count() << " location(s):";
    for (int i = 0; i < tried.count(); ++i)
        os << "\n\t " << tried[i];
    cfgExit();
}

void WkxPp::push(std::unique_ptr<std::istream> stream, const String &name) {
    if (theLevels.count() >= MaxDepth) {
        printChain();
        cfgMessage(theToken.loc) << "nesting is too deep in preprocessor";
        cfgExit();
    }
    auto level = std::make_unique<Level>();
    level->stream = std::move(stream);
    level->lexer = std::make_unique<WkxLexer>(*level->stream, name);
    theLevels.append(std::move(level));
}

void WkxPp::pop() {
    std::unique_ptr<Level> level = theLevels.pop();
    level->lexer.reset(); // the lexer reads the stream, so it goes first
    level->stream.reset();
}

// Innermost first: where each lexer was opened from, and its name.
void WkxPp::printChain() const {
    for (int i = theLevels.count() - 1; i > 0; --i) {
        cfgMessage(theLevels[i - 1]->last.loc)
            << "inclusion of `" << theLevels[i]->lexer->fileName() << "'" << std::endl;
    }
}
