# The one entry point: `make run` starts the program, `make test` runs the whole suite headless.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test test-sanitize bench fuzz format clean

deps:
	@tools/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/Pavona2

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DPAVONA_SANITIZE=ON -DPAVONA_BENCH=OFF"

bench: build
	$(BUILD)/bench/engine_bench
	$(BUILD)/bench/settings_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/ui_bench

FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DPAVONA_UI=OFF -DPAVONA_BENCH=OFF -DPAVONA_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_settings
	tools/run-fuzz build-fuzz/fuzz/fuzz_settings $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-fuzz
