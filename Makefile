# A thin layer over CMake: the commands of the README.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

.PHONY: all build demo test test-sanitize install package format clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	mkdir -p $(BUILD)/demo
	cp examples/studio.ans $(BUILD)/demo/
	cd $(BUILD)/demo && ../kelvoran studio.ans
	@echo
	@wc -c $(BUILD)/demo/studio.ans $(BUILD)/demo/studio.avt | head -n 2
	@echo "The ANSI source, then its AVATAR conversion:"
	$(BUILD)/kelvoran-view $(BUILD)/demo/studio.ans $(BUILD)/demo/studio.avt

test: build
	ctest --test-dir $(BUILD) --output-on-failure --timeout 600 -j $(JOBS)

test-sanitize:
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
# a kelvoran binary of an earlier build, is timed beside the new one.
CORPUS ?= ../shared/corpus
BASELINE ?=
.PHONY: bench
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKELVORAN_BENCH=ON -DKELVORAN_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	python3 bench/real_art.py $(CORPUS) build-bench/real-art.ans 256
	build-bench/bench/conversion_benchmark build-bench/real-art.ans
	python3 bench/compare_processes.py build-bench build-bench/real-art.ans $(BASELINE)

# Time-boxed fuzz runs with clang's libFuzzer, FUZZ_SECONDS for each target
# in turn; new inputs go to build-fuzz/corpus and build-fuzz/screen_corpus,
# an input that fails a check to build-fuzz/crash-*.
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVORAN_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target conversion_fuzzer screen_fuzzer
	mkdir -p build-fuzz/corpus build-fuzz/screen_corpus
	build-fuzz/fuzz/conversion_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/corpus fuzz/corpus
	build-fuzz/fuzz/screen_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -dict=fuzz/screen_fuzzer.dict -print_final_stats=1 -artifact_prefix=build-fuzz/ build-fuzz/screen_corpus fuzz/screen_corpus
