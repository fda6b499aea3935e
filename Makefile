# NORVEX Workspace — the two everyday commands, plus a few on-demand ones.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
# Every fuzz target the build makes, as tests/fuzz/CMakeLists.txt lists them.
FUZZ_TARGETS ?= $(shell sed -n 's/^set(NORVEX_FUZZ_TARGETS \(.*\))/\1/p' tests/fuzz/CMakeLists.txt)

.PHONY: all deps configure build run test bench screens fuzz test-wine clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then \
	  cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS); \
	fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-demo $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@cmake --build $(BUILD) --target norvex-bench norvex-bench-startup norvex-bench-big-reply norvex-bench-invoice-list norvex-bench-pos norvex-bench-html norvex-bench-shadow norvex-bench-pictures -j $(JOBS)
	@scripts/run-bench $(BUILD)

screens: build
	@cmake --build $(BUILD) --target norvex-screens -j $(JOBS)
	@scripts/run-screens $(BUILD)

# Each fuzz target for FUZZ_SECONDS, starting from its committed corpus; what it finds lands in
# $(FUZZ_BUILD)/fuzz/<target>/ (new inputs and crash files), never in the committed corpus.
fuzz:
	@NORVEX_WITH_FUZZ=1 scripts/install-deps
	@if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVEX_FUZZ=ON $(CMAKE_FLAGS); \
	fi
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix norvex-fuzz-,$(FUZZ_TARGETS))
	@scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

test-wine: deps
	@NORVEX_WITH_WINE=1 scripts/install-deps
	@scripts/test-wine $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
