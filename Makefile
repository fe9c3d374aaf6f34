# Tiltstrike: the two commands of the README and a few helpers.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CONFIG  ?= Release
PREFIX  ?= /usr/local

.PHONY: run test bench build install configure deps clean format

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

# The game in PREFIX/bin, its assets in PREFIX/share/tiltstrike, a desktop entry and an icon.
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@cmake --install $(BUILD) --prefix $(PREFIX)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike_bench
	@if [ -z "$$DISPLAY" ] && command -v xvfb-run > /dev/null; then \
		LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" $(BUILD)/tiltstrike_bench $(ARGS); \
	else \
		$(BUILD)/tiltstrike_bench $(ARGS); \
	fi

format:
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
