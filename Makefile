# The one entry point: `make run` starts the program, `make test` runs the whole suite headless.
# The build settings live in CMakePresets.json: default, sanitize, fuzz, bench.
BUILD ?= build
PRESET ?= default
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run install deb test test-sanitize bench bench-run bench-lists fuzz format check-format clean

deps:
	@tools/install-deps

configure: deps
	cmake --preset $(PRESET) -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/Pavona2

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, left here for `apt install ./pavona_*.deb`.
deb: build
	cd $(BUILD) && cpack -G DEB
	cp $(BUILD)/pavona_*.deb .

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-sanitize:
	$(MAKE) test PRESET=sanitize BUILD=build-sanitize

bench:
	$(MAKE) bench-run PRESET=bench BUILD=build-bench

bench-run: build
	$(BUILD)/bench/engine_bench
	$(BUILD)/bench/settings_bench
	$(BUILD)/bench/auswertung_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/ui_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/turnier_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/ui_suche_bench
	$(BUILD)/bench/lists_bench
	$(BUILD)/bench/club_bench
	$(BUILD)/bench/card_bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/karte_bench

# The rating lists' benchmarks at full size: the lists generated once into LISTS_DIR, outside the
# repository (about 800 MB).
LISTS_DIR ?= /tmp/lists-bench
bench-lists:
	$(MAKE) build PRESET=bench BUILD=build-bench
	test -f $(LISTS_DIR)/players_list_xml.zip || build-bench/tools/generate-lists $(LISTS_DIR)
	PAVONA_LISTS_DIR=$(LISTS_DIR) build-bench/bench/lists_bench
	PAVONA_LISTS_DIR=$(LISTS_DIR) QT_QPA_PLATFORM=offscreen build-bench/bench/ui_suche_bench

FUZZ_SECONDS ?= 60
FUZZ_TOURNAMENT_SECONDS ?= 45
FUZZ_LISTS_SECONDS ?= 20
FUZZ_CARD_SECONDS ?= 20
FUZZ_DSB_SECONDS ?= 20
FUZZ_LISTS = dwz dwz_today dos readme clubs fide_text fide_xml zip
fuzz: deps
	cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS) --target fuzz_settings
	tools/run-fuzz build-fuzz/fuzz/fuzz_settings $(FUZZ_SECONDS)
	cmake --build build-fuzz -j $(JOBS) --target fuzz_tournament
	tools/run-fuzz build-fuzz/fuzz/fuzz_tournament $(FUZZ_TOURNAMENT_SECONDS) fuzz/corpus-tournament
	cmake --build build-fuzz -j $(JOBS) --target fuzz_card
	tools/run-fuzz build-fuzz/fuzz/fuzz_card $(FUZZ_CARD_SECONDS) fuzz/corpus-card
	cmake --build build-fuzz -j $(JOBS) --target fuzz_dsb_report
	tools/run-fuzz build-fuzz/fuzz/fuzz_dsb_report $(FUZZ_DSB_SECONDS) fuzz/corpus-dsb-report
	cmake --build build-fuzz -j $(JOBS) $(addprefix --target fuzz_lists_,$(FUZZ_LISTS))
	for list in $(FUZZ_LISTS); do \
	    tools/run-fuzz build-fuzz/fuzz/fuzz_lists_$$list $(FUZZ_LISTS_SECONDS) \
	        fuzz/corpus-lists-$$(echo $$list | tr _ -) || exit 1; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Every source formatted as .clang-format says; changes nothing.
check-format:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-sanitize build-fuzz build-bench
