# Tiltstrike: the two commands of the README and a few helpers.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CONFIG  ?= Release

.PHONY: run test bench soak sanitize fuzz build configure deps clean format screenshots

deps:
	@scripts/install-deps

# Each command builds only what it needs: the game, its tests or its benchmarks.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CONFIG) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display the game cannot open its window: mission 1 is played headless by the
# autopilot instead, so that a newcomer still sees the game work.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/tiltstrike $(ARGS); \
	else \
		echo "tiltstrike: no display found (DISPLAY and WAYLAND_DISPLAY are unset);" \
			"playing mission 1 headless with the autopilot instead"; \
		$(BUILD)/tiltstrike --headless --mission 1 --autopilot $(ARGS); \
	fi

test: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike tiltstrike_tests
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike_bench
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run > /dev/null; then \
		LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" $(BUILD)/tiltstrike_bench $(ARGS); \
	else \
		$(BUILD)/tiltstrike_bench $(ARGS); \
	fi

# All thirty missions in one process, one after another through the main menu, with the
# resident memory after missions 1, 10, 20 and 30.
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@$(BUILD)/tiltstrike --headless --mission all --autopilot $(ARGS)

# The whole test suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
# any report fails the run. Its own build folder, so the normal build stays as it is.
SANITIZE_BUILD ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTS_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target tiltstrike tiltstrike_tests
	@cd $(SANITIZE_BUILD) && \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 1800 $(if $(TESTS),-R '$(TESTS)')

# libFuzzer targets (fuzz/) built with Debian's clang, each run for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTS_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's map pictures (docs/maps/), drawn by the game under a virtual display.
screenshots: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@scripts/screenshots $(BUILD)

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
