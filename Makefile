# Set-up, build and test on Debian 12. Every target first installs what is missing.
BUILD      ?= build
ASAN_BUILD ?= build-asan
CMAKE_GEN  ?= -G Ninja

.PHONY: all deps build test run clean

all: build

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j4
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DWP_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	ctest --test-dir $(ASAN_BUILD) -L 'unit|window' --output-on-failure -j4

# Starts the program; without a display, on a private X server: see tools/run.
run: build
	@tools/run $(BUILD)/Wertparameter $(BUILD)/screenshot.png

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
