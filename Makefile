# Tiltstrike: the two commands of the README and a few helpers.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CONFIG  ?= Release
PREFIX  ?= /usr/local

.PHONY: run test bench soak sanitize fuzz build install configure deps clean format format-check web test-web screenshots

deps:
	@scripts/install-deps

# Each command builds only what it needs: the game, its tests or its benchmarks.
configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CONFIG) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display the game cannot open its window: mission 1 is played headless by the
# autopilot instead, so that a newcomer still sees the game work (scripts/run-game).
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@scripts/run-game $(BUILD)/tiltstrike $(ARGS)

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
		LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 \
			xvfb-run -a -s "-screen 0 1280x720x24" $(BUILD)/tiltstrike_bench $(ARGS); \
	else \
		$(BUILD)/tiltstrike_bench $(ARGS); \
	fi

# All thirty missions in one process, twice over, one after another through the main menu, with
# the resident memory after each mission; then 200 rounds of killing the game while it saves
# mission clears (make test runs three). The first pass loads and keeps every map's assets, so the
# memory check compares the resident memory after mission 30 of the second pass with that after
# mission 30 of the first: more than 5% (SOAK_GROWTH_PERCENT) more fails as a leak. Anything
# logged at error level fails too.
KILL_ROUNDS ?= 200
SOAK_GROWTH_PERCENT ?= 5
SOAK_LOG = $(BUILD)/soak.log
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike tiltstrike_tests
	@status=0; \
	$(BUILD)/tiltstrike --headless --mission all --mission-passes 2 --autopilot $(ARGS) \
		> $(SOAK_LOG) 2>&1 || status=1; \
	cat $(SOAK_LOG); \
	awk -v limit=$(SOAK_GROWTH_PERCENT) \
		'/^resident memory growth:/ { seen = 1; first = $$4; last = $$9 } \
		END { if (!seen) { print "soak: no resident memory line: the run did not finish"; exit 1 } \
			growth = 100 * (last - first) / first; \
			if (growth > limit) { printf "soak: resident memory grew %.1f %% from the end of the first pass (%d KiB) to the end of the second (%d KiB), more than %s %%: a leak\n", growth, first, last, limit; exit 1 } \
			printf "soak: resident memory %+.1f %% from the end of the first pass to the end of the second (limit %s %%)\n", growth, limit }' \
		$(SOAK_LOG) || status=1; \
	if grep -E '\] \[(error|critical)\]' $(SOAK_LOG); then \
		echo "soak: the lines above were logged at error level"; status=1; fi; \
	TS_KILL_ROUNDS=$(KILL_ROUNDS) $(BUILD)/tiltstrike_tests \
		--gtest_filter='ProgressSurvivesKill.*' || status=1; \
	exit $$status

# The whole test suite, then the autopilot on the first mission of every map, under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; any report fails the run
# (a report exits 99, told apart from a mission the autopilot did not clear). Its own build
# folder, so the normal build stays as it is. TESTS=regex runs only the matching tests.
# WINDOW_LEAKS=0 (CI) leaves LeakSanitizer out of the game processes that the windowed tests run
# under Xvfb (WINDOWED_TESTS), which keep the other two: in some builds LeakSanitizer's own
# tracer has crashed at such a process's exit ("Tracer caught signal 11"), a fault of the
# sanitizer that would fail a run with nothing wrong in the game.
SANITIZE_BUILD ?= build-sanitize
WINDOW_LEAKS ?= 1
WINDOWED_TESTS = Screenshot|WindowSystem\.OpensAt|BadInputs\..*/no_sound_device
SANITIZE_ASAN = exitcode=99:detect_stack_use_after_return=0
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:$(SANITIZE_ASAN) \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:exitcode=99 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=99
SANITIZE_CTEST = ctest --output-on-failure -j $(JOBS) --timeout 1800
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTS_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target tiltstrike tiltstrike_tests
	@cd $(SANITIZE_BUILD) && if [ -n "$(TESTS)" ]; then \
		$(SANITIZE_ENV) $(SANITIZE_CTEST) -R '$(TESTS)'; \
	elif [ "$(WINDOW_LEAKS)" = 0 ]; then \
		$(SANITIZE_ENV) $(SANITIZE_CTEST) -E '$(WINDOWED_TESTS)' && \
		$(SANITIZE_ENV) ASAN_OPTIONS=detect_leaks=0:$(SANITIZE_ASAN) \
			$(SANITIZE_CTEST) -R '$(WINDOWED_TESTS)'; \
	else $(SANITIZE_ENV) $(SANITIZE_CTEST); fi
	@if [ -z "$(TESTS)" ]; then for m in 1 4 7 10 13 16 19 22 25 28; do \
		$(SANITIZE_ENV) $(SANITIZE_BUILD)/tiltstrike --headless --autopilot --mission $$m \
			> $(SANITIZE_BUILD)/autopilot-$$m.log 2>&1; rc=$$?; \
		echo "sanitize: autopilot mission $$m: $$(tail -n 1 $(SANITIZE_BUILD)/autopilot-$$m.log)"; \
		if [ $$rc -eq 99 ] || [ $$rc -ge 128 ]; then \
			echo "sanitize: a report in $(SANITIZE_BUILD)/autopilot-$$m.log"; exit 1; fi; \
	done; fi

# libFuzzer targets (fuzz/) built with Debian's clang, each run for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DTS_FUZZ=ON > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The browser build: build-web/ holds the page (index.html, tiltstrike.js, .wasm and the
# packed assets .data); CMake's own files stay in build-web/.build. The art and sound
# generators run natively from the desktop build first. emcc finds Debian's acorn module
# through NODE_PATH.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: configure
	@scripts/install-deps web
	@cmake --build $(BUILD) -j $(JOBS) --target generated_assets
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/.build -DCMAKE_BUILD_TYPE=Release \
		-DTS_GENERATED_DIR=$(CURDIR)/$(BUILD)/generated -DTS_WEB_SITE=$(CURDIR)/$(WEB_BUILD) > /dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD)/.build -j $(JOBS)
	@ls -l $(WEB_BUILD)/index.html $(WEB_BUILD)/tiltstrike.*

# The browser build in headless Chromium, served from 127.0.0.1 (scripts/test-web.mjs).
test-web: web
	@node --no-warnings --experimental-websocket scripts/test-web.mjs $(WEB_BUILD)

# The sources laid out by .clang-format; format-check (run by CI) fails naming what is not.
FORMATTED = find src tests bench tools fuzz -name '*.cpp' -o -name '*.h'

# The README's map pictures (docs/maps/), drawn by the game under a virtual display.
screenshots: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tiltstrike
	@scripts/screenshots $(BUILD)

format:
	@$(FORMATTED) | xargs clang-format -i

format-check:
	@$(FORMATTED) | xargs clang-format --dry-run --Werror

clean:
	@rm -rf $(BUILD)
