# Entry points: make test, make bench (make run joins them with the program).
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVELT_WERROR=ON
JOBS ?= $(shell nproc)

.PHONY: deps configure build test bench screenshots clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b --benchmark_format=console; done

screenshots: build
	@QT_QPA_PLATFORM=offscreen $(BUILD)/controls/control_shots $(BUILD)/screenshots

clean:
	rm -rf $(BUILD)
