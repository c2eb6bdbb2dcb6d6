# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build and test on Debian 12. Every target first installs what is missing.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
WINDOWS_BUILD ?= build-windows
WEB_BUILD ?= build-web
WEB_BENCH_BUILD ?= build-bench-web
DEBIAN13_BUILD ?= build-debian13
# How long `make fuzz` fuzzes; `make test` fuzzes for FUZZ_TEST_SECONDS.
FUZZ_SECONDS ?= 600
FUZZ_TEST_SECONDS ?= 60
CMAKE_GEN  ?= -G Ninja
# yes: make test also checks that every source file opens with its
# SPDX-License-Identifier line (tools/add-spdx writes them for new files).
CHECK_SPDX ?= yes
# The Debian package's maintainer, "Name <address>"; empty: DEBFULLNAME and
# DEBEMAIL, else the project's developers (see doc/installing.md).
MAINTAINER ?=

.PHONY: all deps configure build debian13 program windows web run-web test format package run screenshots fuzz-build fuzz bench bench-web bench-phases bench-keys valgrind clean

all: build

deps:
	@tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    $(if $(MAINTAINER),-DWP_MAINTAINER="$(MAINTAINER)")

build: configure
	cmake --build $(BUILD)

# The program built on Debian 13 with its Qt 6.8, in $(DEBIAN13_BUILD): in the
# Debian 13 root that tools/debian13-root makes once into the Qt builds' cache.
debian13: deps
	tools/in-debian13 sh -c 'cmake -S . -B $(DEBIAN13_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    $(if $(MAINTAINER),-DWP_MAINTAINER="$(MAINTAINER)") && cmake --build $(DEBIAN13_BUILD)'

# The program for Windows, $(WINDOWS_BUILD)/Wertparameter.exe: one static
# executable, cross-built in the Debian 13 root against a static Qt 6.8 that
# tools/windows-qt builds there once into a cache outside the clone. The
# Debian 13 build gives the icon converter. The wine rows run on this machine:
# they read the controls' places from the program of $(BUILD), and build the
# packages in the root. A Qt of another key (another version, compiler or
# option) configures the build afresh: its cache would keep the old Qt's.
windows: build debian13
	tools/in-debian13 sh -c 'tools/windows-qt >/dev/null && qt=$$(tools/windows-qt --print-prefix) && \
	fresh= && \
	{ grep -qx "Qt6_DIR:PATH=$$qt/lib/cmake/Qt6" $(WINDOWS_BUILD)/CMakeCache.txt 2>/dev/null || \
	    fresh=--fresh; } && \
	cmake $$fresh -S . -B $(WINDOWS_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$$qt/lib/cmake/Qt6/qt.toolchain.cmake \
	    -DWP_HOST_XPM2PNG=$(abspath $(DEBIAN13_BUILD))/tools/xpm2png/xpm2png \
	    -DWP_LINUX_BUILD=$(abspath $(BUILD)) -DWP_BUILD_RUNNER=$(abspath tools/in-debian13) && \
	cmake --build $(WINDOWS_BUILD)'

# The program as a web page, $(WEB_BUILD)/page/: built in the Debian 13 root
# with its Emscripten against a static Qt 6.8 for WebAssembly that
# tools/wasm-qt builds once there into the same cache. The root's native
# build gives the icon converter.
web: debian13
	tools/web-build $(WEB_BUILD) $(abspath $(DEBIAN13_BUILD))/tools/xpm2png/xpm2png $(CMAKE_GEN)

# Serves the page on 127.0.0.1 and says its address.
run-web: web
	tools/run-web $(WEB_BUILD)/page

# The program alone, without the tests and benchmarks.
program: configure
	cmake --build $(BUILD) --target Wertparameter

# Every stage, then one line with the counts of each (tools/test-all).
test: build debian13 windows web
	@BUILD=$(BUILD) ASAN_BUILD=$(ASAN_BUILD) FUZZ_BUILD=$(FUZZ_BUILD) WINDOWS_BUILD=$(WINDOWS_BUILD) \
	    WEB_BUILD=$(WEB_BUILD) DEBIAN13_BUILD=$(DEBIAN13_BUILD) \
	    FUZZ_TEST_SECONDS=$(FUZZ_TEST_SECONDS) CMAKE_GEN="$(CMAKE_GEN)" CHECK_SPDX=$(CHECK_SPDX) \
	    tools/test-all

# Rewrites the C++ files as .clang-format says; make test checks they are.
format: deps
	tools/check-format --fix

# The description reader's fuzz target: clang++ with libFuzzer, ASan and UBSan.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DWP_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_description

fuzz: fuzz-build
	tools/run-fuzz $(FUZZ_SECONDS) $(FUZZ_BUILD)

# The Debian packages, $(BUILD)/package/wertparameter_<version>_<arch>.deb (CPack)
# for Debian 12 and the same in $(DEBIAN13_BUILD)/package/ for Debian 13.
# "make test" makes it too, as the fixture of the package's end-to-end test.
# Beside it, in $(WINDOWS_BUILD)/package/, the Windows program as a zip
# (Wertparameter-<version>-windows.zip) and an installer (Wertparameter-<version>.msi),
# and their Corresponding Source (Wertparameter-<version>-Quelltext.tar.gz and
# Qt-<Qt version>-Quelltext/): see packaging/windows. And the page's zip,
# $(WEB_BUILD)/package/Wertparameter-<version>-web.zip.
package: build debian13 windows web
	cmake --build $(BUILD) --target package
	tools/in-debian13 cmake --build $(DEBIAN13_BUILD) --target package
	tools/in-debian13 cmake --build $(WINDOWS_BUILD) --target package wp_msi wp_source
	tools/in-debian13 cmake --build $(WEB_BUILD) --target package

# Starts the program; without a display, on a private X server: see tools/run.
run: program
	@tools/run $(BUILD)/Wertparameter $(BUILD)/screenshot.png

# Pictures for a person to look at: the window at four densities, the locked
# field and the icons, offscreen, in $(BUILD)/screenshots; and the README's
# picture, doc/window-96dpi.png, of the program on a private X server.
screenshots: build
	QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 $(BUILD)/tests/window/screenshots $(BUILD)/screenshots
	env -u DISPLAY tools/run $(BUILD)/Wertparameter doc/window-96dpi.png

# The in-process cost of a key press or a click on the real window, offscreen.
bench-keys: build
	cmake --build $(BUILD) --target bench_keys
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_keys

# The desktop benchmark: the real program against the same window in plain Qt
# and a bare Qt window, all of the same build type, on a private X server under
# a session bus. Not part of test: it takes some seven minutes. BENCH_ARGS
# passes options to bench/desktop/desktop_bench (--runs N, --idle S).
bench: build bench-web
	cmake -S bench/desktop -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BENCH_BUILD)
	bench/desktop/run.sh $(BUILD)/Wertparameter $(BENCH_BUILD)/peer_window $(BENCH_BUILD)/reference_window \
		$(BENCH_BUILD)/desktop_bench \
		$(BENCH_BUILD)/results $(BENCH_ARGS)

# The page's figures: its sizes and the time to its first picture in headless
# chromium, against the plain Qt Widgets window as a page of the same Qt
# (bench/web). WEB_BENCH_ARGS passes --runs N.
bench-web: web
	tools/wasm-env bash -c 'cmake -S bench/web -B $(WEB_BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=MinSizeRel \
	    -DCMAKE_TOOLCHAIN_FILE=$$WP_WASM_QT/lib/cmake/Qt6/qt.toolchain.cmake && cmake --build $(WEB_BENCH_BUILD)'
	/usr/bin/python3 bench/web/web_bench.py $(WEB_BUILD)/page $(WEB_BENCH_BUILD)/peer \
	    $(BENCH_BUILD)/results/web.md $(WEB_BENCH_ARGS)

# The same three programs timed phase by phase with perf's uprobes (as root),
# no markers built in: process start, QApplication, the window, the font
# database, the accessibility bridge, first paint, and the close; for the
# real program also its own steps.
# PHASE_RUNS sets the runs of each.
PHASE_RUNS ?= 12
bench-phases: build
	@tools/install-deps tools/debian-packages-phases
	cmake -S bench/desktop -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BENCH_BUILD)
	bench/desktop/phases.sh $(PHASE_RUNS) $(BUILD)/Wertparameter $(BENCH_BUILD)/peer_window \
		$(BENCH_BUILD)/reference_window

# valgrind's memcheck over a start, some typing and clicking (XTEST, at the
# controls' places the program publishes on the accessibility bus), and the
# close of the real program on Xvfb with openbox (tools/xsession); fails on a
# definite leak of our code.
valgrind: build
	tools/valgrind-run $(BUILD)/Wertparameter $(BUILD)/valgrind

clean:
	rm -rf $(BUILD) $(DEBIAN13_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(WEB_BENCH_BUILD)
