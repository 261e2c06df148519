// How a program fits its descriptor scanner and its sockets into a descriptor limit.
#ifndef TYXA_XSTD_FDLIMITS_H
#define TYXA_XSTD_FDLIMITS_H

#include <memory>

class FileScanner;

// the descriptors to use for a limit in force, with a warning above what a select
// scanner can watch (FdSet::Capacity)
int UsableFdLimit(int limit);
// raises the current descriptor limit to the hard one; UsableFdLimit of what is in force
int RaiseFdLimit();
// the open sockets allowed for a descriptor limit: n - n/33 - 10, or 0; the rest stays
// free for files, pipes and the libraries' own needs
int SocketLimit(int fdLimit);
// Installs the scanner sized to a descriptor limit, cut without a word to what a select
// scanner can watch, and keeps Socket::TheLimit at SocketLimit of that, so that no socket
// gets a descriptor the scanner cannot watch. Gives the size; below 1 nothing is installed.
int InstallScanner(std::unique_ptr<FileScanner> scanner, int fdLimit);

#endif
