// Runs a configuration text through the language, for the tests of the settings read
// from its records.
#ifndef TYXA_TESTS_SUPPORT_APP_PARSETESTUTIL_H
#define TYXA_TESTS_SUPPORT_APP_PARSETESTUTIL_H

#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "wkx/WkxSemx.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

inline void ParseCfg(const std::string &text) {
    WkxSemx::Reset();
    // named apart from the files of tests running beside it
    const std::string fname =
        (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-cfg.wkx"))
            .string();
    std::ofstream(fname) << text;
    {
        WkxPp pp(fname.c_str());
        WkxParser parser(pp, WkxSemx::TheSemantics);
        parser.parse();
    }
    std::remove(fname.c_str());
}

#endif
