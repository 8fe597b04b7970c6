# The two set-up commands: `make run` and `make test`. Both install what is
# missing first (tools/packages.sh), then configure and build with CMake.
JOBS ?= $(shell nproc)
BUILD_RUN := build/release
BUILD_TEST := build/test
GAME := $(BUILD_RUN)/game/marrowfen.x86_64
CMAKE_COMMON := -G Ninja -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# Each phase prints its wall time (CI watches them grow).
PHASE := $(CURDIR)/tools/phase.sh

.PHONY: run test deps build-run build-test bench clean

deps:
	$(PHASE) install ./tools/packages.sh

$(BUILD_RUN)/build.ninja:
	cmake -S . -B $(BUILD_RUN) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_TESTS=OFF

build-run: deps $(BUILD_RUN)/build.ninja
	cmake --build $(BUILD_RUN) -j $(JOBS)

# Without a map the headless engine idles; the default run starts and quits.
ARGS ?= +quit

run: build-run
	cd /tmp && $(CURDIR)/$(GAME) -textmode -noshaderapi -nosound $(ARGS)

$(BUILD_TEST)/build.ninja:
	$(PHASE) configure cmake -S . -B $(BUILD_TEST) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DQUARN_SANITIZE=ON

build-test: deps $(BUILD_TEST)/build.ninja
	$(PHASE) build cmake --build $(BUILD_TEST) -j $(JOBS)

# A skipped test fails the run unless the README allows it (tools/check_skips.py).
test: build-test
	cd $(BUILD_TEST) && $(PHASE) test ctest --output-on-failure -j $(JOBS) --timeout 300 --output-log ctest.log
	python3 tools/check_skips.py $(BUILD_TEST)/ctest.log README.md

# Each kernel beside its reference library in one run; prints the ratios
# (project speed / reference speed, medians of three repetitions).
bench:
	$(PHASE) install ./tools/packages.sh --bench
	cmake -S . -B build/bench $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=ON
	cmake --build build/bench -j $(JOBS) --target benchmarks
	python3 bench/ratios.py build/bench/bench

clean:
	rm -rf build

# Coverage-guided fuzzing with clang's libFuzzer (see fuzz/README.md):
# `make fuzz SECONDS=60` runs every target for that long on all cores and
# prints what each found; `make fuzz-seeds` rewrites the seed corpora.
BUILD_FUZZ := build/fuzz
SECONDS ?= 60

.PHONY: fuzz fuzz-seeds build-fuzz fuzz-compile

$(BUILD_FUZZ)/build.ninja:
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_FUZZ=ON -DQUARN_TESTS=OFF

build-fuzz: deps $(BUILD_FUZZ)/build.ninja
	cmake --build $(BUILD_FUZZ) -j $(JOBS)

# CI's check that the fuzz targets still build with clang (the corpora are
# replayed by `make test`).
fuzz-compile: deps $(BUILD_FUZZ)/build.ninja
	$(PHASE) fuzz-compile cmake --build $(BUILD_FUZZ) --target fuzz_programs -j $(JOBS)

fuzz: build-fuzz
	python3 fuzz/run.py --build $(BUILD_FUZZ) --seconds $(SECONDS) --jobs $(JOBS)

fuzz-seeds: build-fuzz
	python3 fuzz/run.py --build $(BUILD_FUZZ) --make-seeds
