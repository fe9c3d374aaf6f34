# Tiltstrike: the two commands of the README and a few helpers.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CONFIG  ?= Release

.PHONY: run test bench build configure deps clean format screenshots

deps:
	@scripts/install-deps

# Each command builds only what it needs: the game, its tests or its benchmarks.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CONFIG) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@$(BUILD)/tiltstrike $(ARGS)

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

# The README's map pictures (docs/maps/), drawn by the game under a virtual display.
screenshots: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@scripts/screenshots $(BUILD)

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
