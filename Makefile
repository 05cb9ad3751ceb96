# Builds, tests, plays and installs Tizamar; CMake and Ninja do the work.
BUILD      ?= build
ASAN_BUILD ?= build-asan
DEB_BUILD  ?= build-deb
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)

# Warnings are errors here; a plain `cmake` build leaves them warnings.
CONFIGURE = cmake -S . -G Ninja -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DTIZAMAR_WERROR=ON
# The plain and sanitizer builds compile their sources in batches (see CMakeLists.txt);
# the package and fuzz builds compile file by file, which finds a missing include.
UNITY = -DTIZAMAR_UNITY=ON

# Configures the build folder $(1) with the command $(2), quietly: what cmake printed is kept
# in $(1)/configure.log and shown when configuring fails.
configure = mkdir -p $(1) && { $(2) >$(1)/configure.log 2>&1 || { cat $(1)/configure.log >&2; exit 1; }; }

.PHONY: all deps build test unit-test update-walks asan-build asan-test package-test fuzz-build fuzz fuzz-test test-cpu test-busy run install deb bench clean

all: build

deps:
	@scripts/ensure-deps.sh

# The plain build's debugging information: line tables, which is what a backtrace needs,
# at four fifths of the compile time of full information (DEBUG_INFO=-g for that).
DEBUG_INFO ?= -g1

build: deps
	@$(call configure,$(BUILD),$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 $(DEBUG_INFO) -DNDEBUG" $(UNITY))
	@cmake --build $(BUILD) -j $(JOBS)

# Every test, then every test again under AddressSanitizer and UBSan (but the exercise
# checks, whose time goes to compiling C programs: they run once, in the first suite), then
# the Debian package unpacked into a scratch folder and played from there, then each fuzz
# target for 20 seconds.
test: unit-test asan-test package-test fuzz-test

unit-test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sanitizer build is compiled by clang, in less than half the time g++ takes over it;
# the plain build and the package, and with them the warnings, stay g++'s. Its end-to-end
# tests are the plain build's test programs (which drive the programs from outside),
# run on the sanitizer build's programs.
asan-build: deps
	@$(call configure,$(ASAN_BUILD),$(CONFIGURE) -B $(ASAN_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DTIZAMAR_SANITIZE=ON $(UNITY) -DTIZAMAR_E2E_RUNNERS=$(abspath $(BUILD))/bin)
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

asan-test: asan-build build
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The package as lintian sees it (every tag, pedantic ones too; an error or a warning
# fails), then the installed course, from the package: the e2e test skips itself without one.
package-test: build deb
	lintian --pedantic --info --fail-on error,warning $(DEB_BUILD)/tizamar_*.changes
	TIZAMAR_PACKAGE="$$(ls $(DEB_BUILD)/tizamar_*.deb)" $(BUILD)/bin/e2e_tests --gtest_filter='InstalledPackage.*'

# The Debian package, built the Debian way (debian/: debhelper's CMake build system, a
# hardened Release build under /usr) by dpkg-buildpackage in a copy of the tree, so that
# the .deb, .changes and .buildinfo land in $(DEB_BUILD) and the tree stays clean. The
# package's own tests are skipped (nocheck): `make test` runs them in its other builds.
DEB_SOURCE = $(DEB_BUILD)/tizamar
DEB_ENV = TIZAMAR_WERROR=ON DEB_BUILD_OPTIONS="parallel=$(JOBS) nocheck"

deb: deps
	@rm -rf $(DEB_BUILD)
	@mkdir -p $(DEB_SOURCE)
	@tar -cf - --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' . | tar -xf - -C $(DEB_SOURCE)
	@cd $(DEB_SOURCE) && $(DEB_ENV) dpkg-buildpackage -us -uc -b >../dpkg-buildpackage.log 2>&1 \
	  || { tail -n 40 ../dpkg-buildpackage.log; echo "make deb: the whole log is $(DEB_BUILD)/dpkg-buildpackage.log" >&2; exit 1; }
	@ls $(DEB_BUILD)/tizamar_*.deb $(DEB_BUILD)/tizamar_*.changes $(DEB_BUILD)/tizamar_*.buildinfo

# The libFuzzer targets, built by clang (see fuzz/).
fuzz-build: deps
	@$(call configure,$(FUZZ_BUILD),CXX=clang++ $(CONFIGURE) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIZAMAR_FUZZ=ON)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS, all at once; fails on any finding.
fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-test: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) 20

# `make test` again from nothing, in a fresh clone of the last commit, with the processor
# time of each of its parts (see scripts/test-cpu.sh).
test-cpu:
	scripts/test-cpu.sh

# `make test` three times in a row with every processor kept busy by other work, which a
# test that leans on an idle machine does not survive (see scripts/test-busy.sh).
test-busy:
	scripts/test-busy.sh JOBS=$(JOBS)

# The course's walks (tests/walks/) replayed by the built player, their expected screens
# written anew: review the change with `git diff tests/walks` (see scripts/update-walks.sh).
update-walks: build
	scripts/update-walks.sh $(BUILD)/bin

run: build
	cd curso && ../$(BUILD)/bin/tizamar

install: build
	cmake --install $(BUILD)

# The benchmarks only (less too, to compare with), then a table of their figures and goals.
bench: build
	@scripts/ensure-deps.sh --bench
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@bench/run.sh $(BUILD)/bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(DEB_BUILD) $(FUZZ_BUILD)
