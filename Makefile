# Entry points: make run, make test, make tsan, make bench, make screenshots, make format.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVELT_WERROR=ON
JOBS ?= $(shell nproc)

.PHONY: deps configure build test tsan bench run screenshots format format-check clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The format check first, then every test alone through CTest, then each test executable whole in one
# process (state one test leaves for the next shows only there), at most JOBS of them at once.
test: format-check build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@JOBS=$(JOBS) scripts/test-whole $(BUILD)

# The link and the simulated processor under ThreadSanitizer: the USB worker against the user-interface
# thread. Tests whose only threads are Qt's own (widgets, cross-thread event delivery) are left out, since
# Qt is not built for the checker.
TSAN_BUILD ?= build-tsan
tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONAVELT_TSAN=ON \
		-DSONAVELT_BENCH=OFF >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_link test_peer sonavelt-peer
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 \
		$(TSAN_BUILD)/tests/test_link --gtest_brief=1 --gtest_filter='-ParserThreads.*'
	@QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/test_peer --gtest_brief=1

# Every benchmark program runs, even after one fails; the exit status then says that one did. Only regular
# executable files count: CMake's bench_*_autogen folders share the prefix.
bench: build
	@failed=; for b in $(BUILD)/bench/bench_*; do \
		[ -f "$$b" ] && [ -x "$$b" ] || continue; \
		echo "== $$b"; "$$b" --benchmark_format=console || failed="$$failed $${b##*/}"; \
	done; \
	if [ -n "$$failed" ]; then echo "bench: failed:$$failed" >&2; exit 1; fi

# Only the program and the simulated processor: the tests and benchmarks are left for make test and make bench.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target sonavelt sonavelt-peer
	@scripts/run $(BUILD)

screenshots: build
	@QT_QPA_PLATFORM=offscreen $(BUILD)/controls/control_shots $(BUILD)/screenshots
	@QT_QPA_PLATFORM=offscreen $(BUILD)/pages/graph_shots $(BUILD)/screenshots
	@QT_QPA_PLATFORM=offscreen $(BUILD)/app/sonavelt-screenshots $(BUILD)/screenshots
	@QT_QPA_PLATFORM=offscreen $(BUILD)/tabpages/tab_shots $(BUILD)/screenshots

# Applies .clang-format to every C++ file; format-check only reports the files that do not fit it.
format: deps
	@scripts/format

format-check: deps
	@scripts/format --check

clean:
	rm -rf $(BUILD)
