/*
 * Writes the process identifier to a file on construction and removes the file on destruction,
 * with theWritten telling whether there is one to remove.
 */
#include "monitor/PidFile.h"

#include "xstd/Assert.h"

#include <fcntl.h>
#include <unistd.h>

PidFile::PidFile(const std::string &aName) : theName(aName) {
    const int fd = ::open(theName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        ReportError();
        return;
    }
    const std::string text = std::to_string(::getpid()) + "\n";
    // A short write counts as a failure too.
    theWritten = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!theWritten)
        ReportError();
    // Closing can still bring a write error to light; it is reported only when the write itself
    // succeeded, so one failure gives one report.
    if (::close(fd) != 0 && theWritten) {
        ReportError();
        theWritten = false;
    }
    if (!theWritten)
        ::unlink(theName.c_str());
}

PidFile::~PidFile() {
    if (theWritten)
        ::unlink(theName.c_str());
}
