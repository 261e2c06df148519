// wkx_test: runs one configuration file through the language and prints what it computed.
#include "wkx/WkxCtx.h"
#include "wkx/WkxParser.h"
#include "wkx/WkxPp.h"
#include "wkx/WkxSemx.h"
#include "xstd/Assert.h"
#include "xstd/Error.h"

#include <iomanip>
#include <iostream>

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <input_file> [include_dir] ..." << std::endl;
        return -1;
    }
    for (int i = 2; i < argc; ++i)
        WkxPp::TheDirs.append(argv[i]);

    WkxPp pp(argv[1]);
    {
        WkxParser parser(pp, WkxSemx::TheSemantics);
        parser.parse();
        // no identifier space is configured here
        WkxSemx::substUniques();
        Assert(TheRootCtx);
        std::cout << std::fixed << std::setprecision(2);
        TheRootCtx->print(std::cout, "");
    }
    // a full disk must not pass for a printed configuration
    if (!std::cout.flush()) {
        const Error err = Error::Last();
        std::cerr << argv[0] << ": cannot write standard output: " << err << std::endl;
        return -1;
    }
    return 0;
}
