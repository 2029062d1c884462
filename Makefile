# A thin layer over CMake: the commands of the README.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all build needs-build needs-test programs demo test test-sanitize install package format clean

all: build

# What a fresh Debian machine lacks: installed as root, else the apt-get line is printed.
needs-build:
	@.ci/needs build
needs-test:
	@.ci/needs build test

build: needs-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# The two programs alone, without the test suite.
programs: needs-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target kelvoran kelvoran-view

demo: programs
	mkdir -p $(BUILD)/demo
	cp examples/studio.ans $(BUILD)/demo/
	cd $(BUILD)/demo && ../kelvoran studio.ans
	@echo
	@wc -c $(BUILD)/demo/studio.ans $(BUILD)/demo/studio.avt | head -n 2
	@echo "The ANSI source, then its AVATAR conversion:"
	$(BUILD)/kelvoran-view $(BUILD)/demo/studio.ans $(BUILD)/demo/studio.avt

test: needs-test build
	ctest --test-dir $(BUILD) --output-on-failure --timeout 600 -j $(JOBS)

test-sanitize: needs-test
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure --timeout 600 -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, kelvoran_<version>_<arch>.deb, in the build folder.
package: build
	cd $(BUILD) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)

# Real art: the screens of CORPUS, text only, repeated to 256 MiB; BASELINE,
# a kelvoran binary of an earlier build, is timed beside the new one. Then
# --screen beside the default engine, on inputs whose page fits.
CORPUS ?= ../shared/corpus
BASELINE ?=
.PHONY: bench
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELVORAN_BENCH=ON -DKELVORAN_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	python3 bench/real_art.py $(CORPUS) build-bench/real-art.ans 256
	build-bench/bench/conversion_benchmark build-bench/real-art.ans
	python3 bench/compare_processes.py build-bench build-bench/real-art.ans $(BASELINE)
	python3 bench/real_art.py --clears $(CORPUS) build-bench/real-art-clears.ans 32
	build-bench/bench/conversion_benchmark --benchmark_filter="cleared|clears" --screen build-bench/real-art-clears.ans
	python3 bench/screen_speed.py build-bench build-bench/real-art-clears.ans

# Time-boxed fuzz runs with clang's libFuzzer, FUZZ_SECONDS for each target
# in turn; new inputs go to build-fuzz/corpus, build-fuzz/screen_corpus and
# build-fuzz/format_corpus,
# an input that fails a check to build-fuzz/crash-*.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target conversion_fuzzer screen_fuzzer format_fuzzer
	mkdir -p build-fuzz/corpus build-fuzz/screen_corpus build-fuzz/format_corpus
	build-fuzz/fuzz/conversion_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus
	build-fuzz/fuzz/screen_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -dict=fuzz/screen_fuzzer.dict -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/screen_corpus fuzz/screen_corpus
	build-fuzz/fuzz/format_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -dict=fuzz/format_fuzzer.dict -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/format_corpus fuzz/format_corpus
