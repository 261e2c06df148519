// What the harnesses set up before their first input.
#ifndef TYXA_FUZZ_FUZZSETUP_H
#define TYXA_FUZZ_FUZZSETUP_H

#include "xstd/FileScanner.h"

#include <iostream>
#include <memory>

// The code's console lines, reports and warnings would drown the fuzzer's own and are not
// what is tested; failed streams drop them and, unlike a buffer of the harness, outlive
// the exit's flush.
inline void MuteStreams() {
    std::cout.setstate(std::ios::badbit);
    std::cerr.setstate(std::ios::badbit);
    std::clog.setstate(std::ios::badbit);
}

// a scanner of that kind for the harness's sockets, sized as the tests size theirs
template <class Scanner> void UseScanner() {
    FileScanner::Install(std::make_unique<Scanner>());
    TheFileScanner->configure(1024);
}

#endif
