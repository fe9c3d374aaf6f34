# Tiltstrike: the two commands of the README and a few helpers.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CONFIG  ?= Release

.PHONY: run test bench soak build configure deps clean format screenshots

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

# The README's map pictures (docs/maps/), drawn by the game under a virtual display.
screenshots: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@scripts/screenshots $(BUILD)

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
