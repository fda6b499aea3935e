# NORVEX Workspace — the two everyday commands, plus a few on-demand ones.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench screens test-wine clean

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
	@cmake --build $(BUILD) --target norvex-bench norvex-bench-startup norvex-bench-pos -j $(JOBS)
	@scripts/run-bench $(BUILD)

screens: build
	@cmake --build $(BUILD) --target norvex-screens -j $(JOBS)
	@scripts/run-screens $(BUILD)

test-wine: deps
	@NORVEX_WITH_WINE=1 scripts/install-deps
	@scripts/test-wine $(BUILD)

clean:
	rm -rf $(BUILD)
