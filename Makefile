# Wraps CMake: `make check` builds everything and runs every test; `make demo` shows a short run.
# Each goal first installs the Debian packages it needs and the machine lacks (scripts/deps.sh).
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# the release of clang, libFuzzer and clang-format that scripts/deps.sh installs
export LLVM ?= 14
CLANG_FORMAT = clang-format-$(LLVM)

# the output is the compiler's and CTest's, without a line for each make that CMake starts
MAKEFLAGS += --no-print-directory

.PHONY: all check demo bench unit-asan fuzz format-check install clean deps

# what deps installs: the build tools, unless a goal needs more
NEEDS = build
check unit-asan: NEEDS = check
demo: NEEDS = demo
bench: NEEDS = bench
fuzz: NEEDS = fuzz
format-check: NEEDS = format

deps:
	@scripts/deps.sh $(NEEDS)

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

check: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: all
	./examples/demo.sh $(BUILD)

# every benchmark, three rounds, and one table of ratios; cores from SRV_CPUS and CLT_CPUS
bench: all
	bench/run.sh $(BUILD)

unit-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTYXA_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# clang with libFuzzer, in a build of its own; every target runs FUZZ_SECONDS
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-$(LLVM) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTYXA_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# names every source that the root .clang-format would change
format-check: deps
	@scripts/format-check.sh $(CLANG_FORMAT)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
