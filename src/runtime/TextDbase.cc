/*
 * Splits a stream into lines through one fixed buffer and appends those that are not empty.
 * loadFile opens the file, hands it to load and reports a failed or empty result on the console.
 * load only appends, so loadFile insists on starting without lines.
 */
#include "runtime/TextDbase.h"

#include "runtime/Comment.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"

#include <cerrno>
#include <fstream>
#include <limits>
#include <vector>

bool TextDbase::load(std::istream &is, const String &aName) {
    theName = aName;
    std::vector<char> buf(static_cast<size_t>(TheMaxLineLen) + 1);
    int lineNo = 0;
    int cutCount = 0;
    int firstCut = 0;
    while (true) {
        is.getline(buf.data(), static_cast<std::streamsize>(buf.size()));
        if (is.bad())
            return false;
        // The count includes an extracted newline. A line of 16383 characters and its newline
        // gives 16384 and still fits; one character more sets the fail bit with 16383 counted.
        const std::streamsize got = is.gcount();
        if (got == 0 && is.eof())
            break;
        ++lineNo;
        std::streamsize len = got;
        if (is.fail()) {
            // the buffer filled before the line ended: keep its start, skip the rest
            is.clear();
            // This works only after the clear, since ignore extracts nothing from a failed stream.
            is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            if (is.bad())
                return false;
            if (!cutCount++)
                firstCut = lineNo;
        } else if (!is.eof()) {
            --len; // the newline was taken too
        }
        if (len > 0)
            theLines.append(std::string(buf.data(), static_cast<size_t>(len)));
        // Reached when the last line has no newline, or when skipping the rest of a cut line ran
        // to the end.
        if (is.eof())
            break;
    }
    if (cutCount) {
        Comment(0) << "warning: text database `" << theName << "': " << cutCount
                   << (cutCount == 1 ? " line was" : " lines were") << " longer than "
                   << TheMaxLineLen << " characters and cut to that length, the first at line "
                   << firstCut << endc;
    }
    return true;
}

bool TextDbase::loadFile(const String &fileName) {
    Assert(theLines.empty());
    // Keeps an older error from being reported when the failure itself sets none.
    errno = 0;
    std::ifstream file(fileName.cstr());
    if (!file || !load(file, fileName)) {
        Comment(0) << "error: cannot load text database from `" << fileName << "; " << Error::Last()
                   << endc;
        return false;
    }
    if (theLines.empty()) {
        Comment(0) << "error: text database `" << fileName << " appears to be empty" << endc;
        return false;
    }
    return true;
}
