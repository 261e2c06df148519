/*
 * Reads a table distribution from a text file: a header line, then lines that pair a bin with its
 * contribution, up to a lone "}". A body line goes through nextLine, readBodyLine, readBin and
 * readContribution, which share the current words, the start of the next open range and the
 * running sum. The wild card bin is held back until finish, when the sum of the others is known. A
 * failed step reports to cerr and makes the load return null.
 */
#include "xstd/LoadTblDistr.h"

#include "xstd/Assert.h"
#include "xstd/Error.h"
#include "xstd/FileLoc.h"
#include "xstd/RangeDistrBin.h"
#include "xstd/String.h"
#include "xstd/TblDistr.h"
#include "xstd/ValDistrBin.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

const int TheMaxLineLen = 8191;

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so fclose never gets a null one.
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// One load: the file's lines, the table being built and the pending wild card.
class TblDistrLoader {
public:
    TblDistrLoader(const String &aFileName, const String &aTypeName, FilePtr aFile)
        : theFileName(aFileName), theTypeName(aTypeName), theFile(std::move(aFile)) {}

    std::unique_ptr<TblDistr> load();

private:
    bool nextLine();
    std::ostream &report();
    bool readHeader();
    bool readBodyLine();
    bool readBin(std::unique_ptr<DistrBin> &bin);
    bool readContribution(std::unique_ptr<DistrBin> bin);
    bool readNumber(const std::string &text, double &value);
    bool addBin(std::unique_ptr<DistrBin> bin, double weight);
    bool finish();

    const String theFileName;
    const String theTypeName;
    FilePtr theFile;
    int theLineNo = 0;
    bool theLineFailed = false;
    std::vector<std::string> theWords; // of the current line

    std::unique_ptr<TblDistr> theDistr;
    // Zero at first, so ":10" on the first body line means 0 to 10.
    double theNextMin = 0; // where a ":max" range starts
    double theSum = 0;     // of the contributions added
    std::unique_ptr<DistrBin> theWildBin;
    double theWildTotal = 0;
};

std::unique_ptr<TblDistr> TblDistrLoader::load() {
    if (!readHeader())
        return nullptr;
    bool closed = false;
    while (!closed && nextLine()) {
        if (theWords.size() == 1 && theWords[0] == "}")
            closed = true;
        else if (!readBodyLine())
            return nullptr;
    }
    // nextLine gives false both at the end of the file and on a bad line; the flag tells the two
    // apart.
    if (theLineFailed || !finish())
        return nullptr;
    // A member is not moved implicitly on return, so the move is spelled out.
    return std::move(theDistr);
}

// Moves to the next line with words; false at the end of the file or on a bad line.
bool TblDistrLoader::nextLine() {
    while (true) {
        std::string line;
        int c = 0;
        bool tooLong = false;
        while ((c = std::getc(theFile.get())) != EOF && c != '\n') {
            if (static_cast<int>(line.size()) < TheMaxLineLen)
                line += static_cast<char>(c);
            else
                tooLong = true;
        }
        // A last line without a newline still has characters in it and is processed; only an end
        // of file with nothing read stops here.
        if (c == EOF && line.empty() && !tooLong)
            return false;
        // Blank and comment lines are counted too, so reported positions match the file.
        ++theLineNo;
        if (tooLong) {
            report() << "line is longer than " << TheMaxLineLen << " characters" << std::endl;
            theLineFailed = true;
            return false;
        }

        // A comment may start inside a word: "5#x" leaves "5".
        const std::string::size_type comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        theWords.clear();
        std::string::size_type pos = 0;
        while (pos < line.size()) {
            // isspace is undefined for negative values other than EOF, which a plain char may
            // hold, hence the cast.
            while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
                ++pos;
            const std::string::size_type beg = pos;
            while (pos < line.size() && !std::isspace(static_cast<unsigned char>(line[pos])))
                ++pos;
            if (pos > beg)
                theWords.push_back(line.substr(beg, pos - beg));
        }
        if (!theWords.empty())
            return true;
    }
}

// Writes the position of the line last read and returns the stream, so that the caller completes
// the message and ends the line.
std::ostream &TblDistrLoader::report() {
    FileLoc(theFileName, theLineNo).print(std::cerr);
    return std::cerr;
}

bool TblDistrLoader::readHeader() {
    if (!nextLine()) {
        // An over-long line has been reported by nextLine already.
        if (!theLineFailed)
            report() << "malformed or missing header line for a table distribution" << std::endl;
        return false;
    }
    if (theWords.size() != 4) {
        report() << "malformed or missing header line for a table distribution" << std::endl;
        return false;
    }
    const char *const typeName = theTypeName.cstr();
    // Entry 1 is the word itself, so any name passes. With the type name "size" the first word
    // must be "size_distr".
    const std::string expected[4] = {std::string(typeName ? typeName : "") + "_distr", theWords[1],
                                     "=", "{"};
    for (int i = 0; i < 4; ++i) {
        if (theWords[i] != expected[i]) {
            report() << "expected `" << expected[i] << "', got `" << theWords[i] << "'"
                     << std::endl;
            return false;
        }
    }
    theDistr = std::make_unique<TblDistr>(String(theWords[1].c_str()));
    return true;
}

bool TblDistrLoader::readBodyLine() {
    if (theWords.size() != 2) {
        report() << "syntax error, expected `<min:max> <contribution>'" << std::endl;
        return false;
    }
    std::unique_ptr<DistrBin> bin;
    if (!readBin(bin))
        return false;
    if (theDistr->overlaps(*bin)) {
        report() << "bin overlaps with earlier bin(s)" << std::endl;
        theDistr->printBins(std::cerr);
        std::cerr.flush();
        return false;
    }
    return readContribution(std::move(bin));
}

// "min:max" and ":max" are ranges, anything else one value.
bool TblDistrLoader::readBin(std::unique_ptr<DistrBin> &bin) {
    const std::string &word = theWords[0];
    const std::string::size_type colon = word.find(':');
    if (colon == std::string::npos) {
        double value = 0;
        if (!readNumber(word, value))
            return false;
        bin = std::make_unique<ValDistrBin>(value);
        // After the value 5, a following ":10" starts at 6.
        theNextMin = value + 1;
        return true;
    }

    // Without a number before the colon the range continues where the previous bin left off:
    // "0:10" followed by ":20" gives 10 to 20.
    double min = theNextMin;
    double max = 0;
    if (colon > 0 && !readNumber(word.substr(0, colon), min))
        return false;
    if (!readNumber(word.substr(colon + 1), max))
        return false;
    // Equal ends are refused too: "5:5" fails, and a single value is written as "5".
    if (!(min < max)) {
        report() << "min must be smaller than max" << std::endl;
        return false;
    }
    bin = std::make_unique<RangeDistrBin>(min, max);
    // Set before the contribution is read, so a bin dropped for a contribution of 0 still moves
    // the start of the next ":max" range.
    theNextMin = max;
    return true;
}

bool TblDistrLoader::readContribution(std::unique_ptr<DistrBin> bin) {
    const std::string &word = theWords[1];
    if (word[0] == '*') {
        if (theWildBin) {
            report() << "only one wild card per pdf is allowed" << std::endl;
            return false;
        }
        const std::string::size_type slash = word.find('/');
        if (slash == std::string::npos) {
            report() << "wild card entry requires"
                     << " total contribution field (e.g., '*/100')" << std::endl;
            return false;
        }
        if (!readNumber(word.substr(slash + 1), theWildTotal))
            return false;
        // Its weight depends on lines still to come, so finish adds it.
        theWildBin = std::move(bin);
        return true;
    }

    double weight = 0;
    if (!readNumber(word, weight))
        return false;
    // A contribution of 0 or less drops the bin.
    return weight > 0 ? addBin(std::move(bin), weight) : true;
}

// Reads a number from the start of the text; what follows it (a unit, say) is ignored.
bool TblDistrLoader::readNumber(const std::string &text, double &value) {
    const char *const beg = text.c_str();
    char *end = nullptr;
    // When nothing converts, as with "abc", end stays at beg. A value too large for a double comes
    // back as infinity and is refused below.
    const double v = std::strtod(beg, &end);
    // Infinities and NaNs would poison the probabilities.
    if (end == beg || !std::isfinite(v)) {
        report() << "expected a number, got `" << text << "'" << std::endl;
        return false;
    }
    // Written only on success, so a failed read leaves the caller's value as it was.
    value = v;
    return true;
}

// Ordinary bins and the wild card both come through here, so the bin limit and the check of the
// sum apply to both.
bool TblDistrLoader::addBin(std::unique_ptr<DistrBin> bin, double weight) {
    if (theDistr->binCount() >= TblDistr::TheIdxLmt) {
        report() << "too many bins for a table distribution (at most " << TblDistr::TheIdxLmt << ")"
                 << std::endl;
        return false;
    }
    // Finite weights can still add up to infinity, as 1e308 and 1e308 do; this is tested before
    // the table or the sum changes.
    if (!std::isfinite(theSum + weight)) {
        report() << "sum of contributions is too large" << std::endl;
        return false;
    }
    bin->weight(weight);
    theDistr->addBin(std::move(bin));
    theSum += weight;
    return true;
}

bool TblDistrLoader::finish() {
    if (theWildBin) {
        if (theSum > theWildTotal) {
            report() << "specified total contribution of " << theWildTotal
                     << " is less than actual contribution of " << theSum << std::endl;
            return false;
        }
        const double rest = theWildTotal - theSum;
        if (rest > 0 && !addBin(std::move(theWildBin), rest))
            return false;
    }

    // Reached with no bins when the body was empty or the contributions dropped every one of them.
    if (!theDistr->binCount()) {
        report() << ": error: empty pdf declaration" << std::endl;
        return false;
    }
    // Made only now, with the wild card bin already in the table.
    if (!theDistr->tryMake()) {
        report() << "too many bins for a table distribution (its index would need more than "
                 << TblDistr::TheIdxLmt << " entries)" << std::endl;
        return false;
    }
    report() << "loaded `" << theDistr->name() << "'"
             << " idx entries: " << theDistr->idxEntries() << " idx depth: " << theDistr->depth()
             << std::endl;
    return true;
}

} // namespace

std::unique_ptr<TblDistr> LoadTblDistr(const String &fileName, const String &typeName) {
    const char *const fname = fileName.cstr();
    Assert(fname);
    std::cerr << "loading distribution pdf from '" << fname << "'..." << std::endl;

    FilePtr file(std::fopen(fname, "r"));
    if (!file) {
        // Taken at once, since the output below may change errno.
        const Error err = Error::Last();
        std::cerr << "error: cannot open '" << fname << "': ";
        err.print(std::cerr);
        std::cerr << std::endl;
        return nullptr;
    }
    // The temporary loader owns the file, which is therefore closed on return whether the load
    // succeeds or not.
    return TblDistrLoader(fileName, typeName, std::move(file)).load();
}
