# Entry points: make run, make test, make bench, make screenshots.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVELT_WERROR=ON
JOBS ?= $(shell nproc)

.PHONY: deps configure build test bench run screenshots clean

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

run: build
	@scripts/run $(BUILD)

screenshots: build
	@QT_QPA_PLATFORM=offscreen $(BUILD)/controls/control_shots $(BUILD)/screenshots
	@QT_QPA_PLATFORM=offscreen $(BUILD)/app/sonavelt-screenshots $(BUILD)/screenshots

clean:
	rm -rf $(BUILD)
