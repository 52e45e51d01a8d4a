# The two commands of the README: `make run` and `make test`. Both install
# what is missing, then build with CMake and Ninja: `make run` only what the
# game needs, `make test` everything else besides.

BUILD      ?= build
SANITIZE   ?= build-sanitize
FUZZ       ?= build-fuzz
BENCH      ?= build-bench
PACKAGE    ?= build-package
JOBS       ?= $(shell nproc)
CTEST_ARGS ?= --output-on-failure -j $(JOBS)
# Seconds per fuzz target: `make fuzz` for as long as asked, `make test` briefly.
FUZZ_SECONDS       ?= 300
FUZZ_SMOKE_SECONDS ?= 20
FUZZ_TARGETS       ?=

SOAK_UPDATES ?= 200000
# ON makes every compiler warning an error in each tree configured
# afterwards; .ci/run sets it, so CI builds with -Werror on a fresh clone.
WERROR ?= OFF
CMAKE_OPTIONS = -DKITEMOTH_WERROR=$(WERROR)

# The sanitizers' run-time options, for every run of the sanitizer tree:
# leaks are checked (less the known ones in tests/lsan.supp) and undefined
# behaviour stops the program with a stack.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The Windows build: cross-compiled into its own tree from the four library
# archives in WINDOWS_DEPS (README: Windows), tested under Wine.
WINDOWS      ?= build-windows
WINDOWS_DEPS ?=

.PHONY: screenshots soak all deps deps-game deps-package deps-bench deps-windows build game build-sanitize build-fuzz \
  build-bench run test test-sanitize test-package package fuzz fuzz-smoke bench clean assets-preview windows \
  build-windows test-windows

all: build

# Each step builds in parallel itself; steps side by side would run two
# builds in one tree (the fuzz seeds need the normal tree's data folder).
.NOTPARALLEL:

deps:
	@tools/deps.sh test

deps-game:
	@tools/deps.sh game

deps-package:
	@tools/deps.sh package

# Google Benchmark and SDL2 are needed by `make bench` alone.
deps-bench:
	@tools/deps.sh bench

# A tree first made by `make run` has no tests, which need GoogleTest; the
# steps that want them switch them on in the same tree.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKITEMOTH_TESTS=OFF $(CMAKE_OPTIONS)

$(SANITIZE)/build.ninja:
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKITEMOTH_SANITIZE=ON $(CMAKE_OPTIONS)

# The fuzz tree is built with clang; its seeds come from the normal build's data.
$(FUZZ)/build.ninja:
	cmake -S fuzz -B $(FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DKITEMOTH_DATA=$(abspath $(BUILD))/data $(CMAKE_OPTIONS)

# The libraries again when their archives' sums, the recipe or the
# toolchain change.
$(WINDOWS)/deps/prefix/.built: tools/windows/deps.sh tools/windows/SHA256SUMS tools/windows/toolchain.cmake
	@[ -n "$(WINDOWS_DEPS)" ] || { echo "make: WINDOWS_DEPS must name the folder of the Windows build's" \
	  "library archives, e.g. make windows WINDOWS_DEPS=../shared/deps (README: Windows)" >&2; exit 1; }
	tools/windows/deps.sh $(WINDOWS_DEPS) $(WINDOWS)/deps
	touch $@

# The data folder comes from the build machine's own asset generator.
$(WINDOWS)/build.ninja: $(WINDOWS)/deps/prefix/.built
	cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/tools/windows/toolchain.cmake \
	  -DCMAKE_FIND_ROOT_PATH=$(abspath $(WINDOWS))/deps/prefix \
	  -DKITEMOTH_ASSETGEN=$(abspath $(BUILD))/assetgen \
	  -DKITEMOTH_WINDOWS_E2E=$(abspath $(BUILD))/windows_e2e_tests $(CMAKE_OPTIONS)

# The package is built the way Debian builds its own: no build type of
# CMake's, dpkg-buildflags' optimisation and hardening flags instead.
$(PACKAGE)/build.ninja:
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE) -G Ninja -DCMAKE_BUILD_TYPE=None -DKITEMOTH_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_OPTIONS)

$(BENCH)/build.ninja:
	cmake -S . -B $(BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKITEMOTH_TESTS=OFF -DKITEMOTH_BENCH=ON $(CMAKE_OPTIONS)

# Switches the tests on in a tree `make run` made without them.
TESTS_ON = @grep -q '^KITEMOTH_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DKITEMOTH_TESTS=ON $(CMAKE_OPTIONS)

build: deps $(BUILD)/build.ninja
	$(TESTS_ON)
	cmake --build $(BUILD) -j $(JOBS)

# The game and its data folder, nothing else.
game: deps-game $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kitemoth

build-sanitize: deps $(SANITIZE)/build.ninja
	cmake --build $(SANITIZE) -j $(JOBS)

build-fuzz: deps $(BUILD)/build.ninja $(FUZZ)/build.ninja
	cmake --build $(BUILD) --target assets
	cmake --build $(FUZZ) -j $(JOBS)

build-bench: deps deps-bench $(BENCH)/build.ninja
	cmake --build $(BENCH) -j $(JOBS)

deps-windows: deps
	@tools/deps.sh windows

# The game alone (no tests), and the zip a Windows player unpacks.
windows: deps-windows $(BUILD)/build.ninja $(WINDOWS)/build.ninja
	cmake --build $(BUILD) --target assetgen
	cmake --build $(WINDOWS) -j $(JOBS) --target zip

build-windows: windows
	$(TESTS_ON)
	cmake --build $(BUILD) --target windows_e2e_tests
	cmake --build $(WINDOWS) -j $(JOBS)

# The Windows tree's tests and the end-to-end run of the zip's game, under
# Wine on a test Xvfb (tools/windows/test.sh).
test-windows: build-windows
	tools/headless.sh tools/windows/test.sh $(WINDOWS) $(CTEST_ARGS)

run: game
	$(BUILD)/kitemoth

# build-package/kitemoth_<version>_amd64.deb, from the install rules in
# packaging/.
package: deps-package $(PACKAGE)/build.ninja
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack

# The package through Debian's validators, then installed, played by an
# ordinary user and removed (tests/packaging/installed_package.cpp) on an
# X server of the test's own. It installs into /usr, so it runs as root,
# and `make test` leaves it to CI.
SUDO = $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)
test-package: build package
	deb=$(PACKAGE)/kitemoth_$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(PACKAGE)/CMakeCache.txt)_amd64.deb; \
	packaging/validate.sh $$deb && \
	$(SUDO) env ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 KITEMOTH_DEB=$(CURDIR)/$$deb $(BUILD)/package_tests

# The whole suite, on the normal build and then under ASan + UBSan, then a
# short run of every fuzz target.
test: build build-sanitize build-fuzz
	tools/headless.sh ctest --test-dir $(BUILD) $(CTEST_ARGS)
	tools/headless.sh env $(SANITIZER_ENV) ctest --test-dir $(SANITIZE) $(CTEST_ARGS)
	fuzz/run.sh $(FUZZ) $(FUZZ_SMOKE_SECONDS)

# The sanitizer half alone, for a quicker look.
test-sanitize: build-sanitize
	tools/headless.sh env $(SANITIZER_ENV) ctest --test-dir $(SANITIZE) $(CTEST_ARGS)

# The fuzz targets alone: briefly, or as long as asked, e.g.
#   make fuzz FUZZ_SECONDS=3600 FUZZ_TARGETS="wav ogg"
fuzz-smoke: build-fuzz
	fuzz/run.sh $(FUZZ) $(FUZZ_SMOKE_SECONDS)

fuzz: build-fuzz
	fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The benchmarks on a Release build, under Xvfb for the OpenGL ones; never
# part of `make test`. Figures and how to read them: bench/README.md.
bench: build-bench
	tools/headless.sh $(BENCH)/kitemoth_bench_game
	tools/headless.sh $(BENCH)/kitemoth_bench_render
	tools/headless.sh $(BENCH)/kitemoth_bench_loading
	tools/headless.sh $(BENCH)/kitemoth_memory

# One contact sheet of every generated image, with mock screens, for review.
assets-preview: deps-game $(BUILD)/build.ninja
	cmake --build $(BUILD) --target assetgen
	$(BUILD)/assetgen $(BUILD)/data --preview $(BUILD)/assets-preview.png
	@echo "Wrote $(BUILD)/assets-preview.png"

clean:
	rm -rf $(BUILD) $(SANITIZE) $(FUZZ) $(BENCH) $(WINDOWS) $(PACKAGE) dist

# Plays the game under Xvfb and writes the README's screenshots, at the
# size they were taken, then shrinks the files losslessly.
screenshots: build
	@tools/deps.sh shots
	tools/headless.sh env KITEMOTH_SCREENSHOTS=$(CURDIR)/docs/screenshots \
	  $(BUILD)/e2e_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'
	optipng -quiet -o5 -strip all docs/screenshots/*.png

# Random play under the sanitizers for 200 000 updates: nearly an hour of
# game time at 60 a second, about 70 s of wall time here.
soak: build-sanitize
	tools/headless.sh env KITEMOTH_SOAK_UPDATES=$(SOAK_UPDATES) $(SANITIZER_ENV) $(SANITIZE)/soak_tests
