# Builds, tests, plays and installs Tizamar; CMake and Ninja do the work.
BUILD      ?= build
ASAN_BUILD ?= build-asan
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)

CONFIGURE = cmake -S . -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX)

.PHONY: all deps build test unit-test asan-test run install bench clean

all: build

deps:
	@scripts/ensure-deps.sh

build: deps
	@$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Every test, then every test again under AddressSanitizer and UBSan.
test: unit-test asan-test

unit-test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-test: deps
	@$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTIZAMAR_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

run: build
	cd curso && ../$(BUILD)/bin/tizamar

install: build
	cmake --install $(BUILD)

# The benchmarks only (less too, to compare with), then a table of their figures and goals.
bench: build
	@scripts/ensure-deps.sh --bench
	@bench/run.sh $(BUILD)/bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
