// Drives the installed file scanner for tests that wait on descriptors.
#ifndef TYXA_TESTS_SUPPORT_XSTD_SCANUNTIL_H
#define TYXA_TESTS_SUPPORT_XSTD_SCANUNTIL_H

#include <functional>

// scans until done() (asked once per scan) or about five seconds have passed; whether
// done() came true
bool scanUntil(const std::function<bool()> &done);

#endif
