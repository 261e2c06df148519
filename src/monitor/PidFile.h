// A file holding the process identifier while the process runs in order.
#ifndef TYXA_MONITOR_PIDFILE_H
#define TYXA_MONITOR_PIDFILE_H

#include <string>

// Never follows a symbolic link; a file that cannot be written is reported, not fatal.
class PidFile {
public:
    explicit PidFile(const std::string &aName);
    PidFile(const PidFile &) = delete;
    PidFile &operator=(const PidFile &) = delete;
    // removes the file it wrote
    ~PidFile();

    bool written() const { return theWritten; }

private:
    std::string theName;
    bool theWritten = false;
};

#endif
