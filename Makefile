# Common commands. `make test` and `make run` prepare a fresh machine first (tools/setup, once per
# make, whatever -j says: every build depends on the one `setup` goal).
BUILD ?= build
JOBS ?= $(shell nproc)
WIN := $(BUILD)/win
HOST := $(BUILD)/host
FUZZ := $(BUILD)/fuzz
FUZZ_SECONDS ?= 20

.PHONY: all setup fixtures win host fuzz test test-host test-win test-fuzz test-dist dist screenshot run bench format clean

all: win host

setup:
	@tools/setup

# The fixture programs come from the Windows build; the host tests read them too.
fixtures: setup
	cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(WIN) --target fixtures -j$(JOBS)

win: fixtures
	cmake --build $(WIN) -j$(JOBS)

host: fixtures
	cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Debug -DSEXTANT_FIXTURE_DIR=$(abspath $(WIN))/bin >/dev/null
	cmake --build $(HOST) -j$(JOBS)

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DSEXTANT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ) --target fuzzers -j$(JOBS)

test: win host fuzz dist
	FUZZ_SECONDS=$(FUZZ_SECONDS) tools/run-tests $(BUILD)

test-fuzz: fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) tools/run-fuzzers $(FUZZ)

test-host: host
	ctest --test-dir $(HOST) --output-on-failure -j$(JOBS)

test-win: win
	tools/run-wine-tests $(WIN)

# The Windows release: $(BUILD)/dist/sextant-VERSION-win32.zip.
dist: win
	tools/make-dist $(WIN)/bin $(BUILD)/dist

# The release unpacked into an empty folder and run from there under Wine on a fixture.
test-dist: dist
	tools/with-display tools/test-dist $(BUILD)/dist/sextant-$(shell cat VERSION)-win32.zip $(WIN)/bin

# The README's screenshot, docs/screenshot.png: Sextant stopped in the demo, on a virtual display.
screenshot: win
	tools/with-display tools/make-screenshot $(WIN)/bin docs/screenshot.png

run: win
	tools/with-display tools/run-demo $(WIN)/bin

bench: win host
	tools/with-display tools/run-bench $(BUILD)

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
