// Runs a fuzz target once on each input it is given, without libFuzzer: each file named,
// and each file in each folder named. Fails when a folder holds no input; a finding
// aborts the program as it would the fuzzer.
//   replay_<target> <file or folder>...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// a target without one needs no set-up
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace fs = std::filesystem;

namespace {

// the files named, with those of folders in name order; empty when a folder is empty
bool CollectInputs(const fs::path &arg, std::vector<fs::path> &inputs) {
    if (!fs::is_directory(arg)) {
        inputs.push_back(arg);
        return true;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry &e : fs::directory_iterator(arg)) {
        if (e.is_regular_file())
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
    return !files.empty();
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " <file or folder>...\n";
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], inputs)) {
            std::cerr << argv[i] << ": no inputs\n";
            return 1;
        }
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    for (const fs::path &input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::cerr << input.string() << ": cannot read\n";
            return 1;
        }
        // the name first: a finding ends the program inside the target
        std::cout << "replay: " << input.string() << std::endl;
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    }
    std::cout << "replay: " << inputs.size() << " inputs\n";
    return 0;
}
