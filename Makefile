# The two set-up commands of the README: `make run` and `make test`.
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Ninja where it is installed: it compiles the libraries side by side where
# make's generator waits for each library before the next (7 s against 11 s
# for the two programs here). A build folder keeps the generator it was made
# with, so it is given only to a new one.
GENERATOR ?= $(if $(shell command -v ninja 2>/dev/null),-G Ninja)
new_folder = $(if $(wildcard $(1)/CMakeCache.txt),,$(GENERATOR))

.PHONY: all deps programs-deps programs build run test suites asan asan-test format clean \
        package package-check doc-examples web web-deps web-test screenshot

all: build

# npm's "new version available" notice is noise in a build's output.
export NO_UPDATE_NOTIFIER := 1
export npm_config_update_notifier := false

deps:
	@sh scripts/install-deps.sh

programs-deps:
	@sh scripts/install-deps.sh --programs

# `make run`: the two programs and what they need, nothing of the tests, so
# that a fresh clone shows its first screen seconds after the install.
programs: programs-deps
	@sh scripts/build-programs.sh $(BUILD) $(JOBS) $(GENERATOR) $(CMAKE_FLAGS)

run: programs
	./$(BUILD)/velmor

# Warnings stop the build only under `make test` (and so in CI); the option
# then stays on in that build folder.
WERROR :=
test asan-test web-test: WERROR := -DVELMOR_WERROR=ON

# A build folder that `make run` made has the tests left out: they are
# switched on here.
build: deps
	@grep -qs '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) $(call new_folder,$(BUILD)) $(CMAKE_FLAGS) -DBUILD_TESTING=ON
	$(if $(WERROR),cmake -S . -B $(BUILD) $(WERROR) >/dev/null)
	cmake --build $(BUILD) -j $(JOBS)

# The whole suite twice: as built, then under AddressSanitizer and
# UndefinedBehaviorSanitizer, where the end-to-end tests run the sanitized
# program and the fuzz corpus is replayed once more. Then the browser build
# in headless chromium. Every suite runs even when one before it failed; the
# last line sums up their own counts, and make fails when any test failed.
SUITES = native=ctest:$(BUILD) asan=ctest:$(ASAN) web=node:$(WEB):tests/web/
test: build asan web
	@python3 scripts/run_suites.py -j $(JOBS) $(SUITES)

# The same suites on what is built already, without building.
suites:
	@python3 scripts/run_suites.py -j $(JOBS) $(SUITES)

asan: deps
	@test -f $(ASAN)/CMakeCache.txt || \
	  cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DVELMOR_SANITIZE=ON
	$(if $(WERROR),cmake -S . -B $(ASAN) $(WERROR) >/dev/null)
	cmake --build $(ASAN) -j $(JOBS)

asan-test: asan
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# The browser build: $(WEB) is the whole site (index.html and its files, and
# velmor-single.html that also runs opened from disk); $(WASM) holds the
# emscripten build. Both install their own tools, as make test does.
WEB  ?= build-web
WASM ?= build-wasm

web-deps:
	@sh scripts/install-web-deps.sh

web: web-deps
	JOBS=$(JOBS) WERROR="$(WERROR)" sh scripts/build-web.sh $(WASM) $(WEB)

web-test: web
	VELMOR_SITE=$(WEB) node --test tests/web/

# The package needs the programs, their manual pages and dpkg-shlibdeps, not
# the tests; a build folder with the tests builds them too.
package: programs
	@sh scripts/install-deps.sh --programs dpkg-dev
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# The package as Debian's checker sees it; lintian is installed for this only.
package-check: package
	@sh scripts/install-deps.sh lintian
	lintian --fail-on error $(BUILD)/velmor_*.deb

# Rewrites the outputs that README.md, docs/*.md and the manual pages show
# with what the programs print now; read the diff before committing it.
doc-examples: build
	python3 scripts/doc_examples.py --bin $(BUILD) --update

# README's picture of the program in a real terminal, taken from the program
# itself in xterm on a virtual X display (xterm, Xvfb, x11-utils and
# imagemagick, which the set-up does not install); outside `make test`.
screenshot: programs
	sh scripts/terminal-screenshot.sh $(BUILD)/velmor docs/velmor-pi.png

# Figures, not a pass/fail test: it fails only when a measurement cannot be taken.
.PHONY: bench
bench: build web
	./$(BUILD)/velmor_bench
	VELMOR_SITE=$(WEB) node tests/web/web_bench.mjs

# libFuzzer (clang++) on each target for FUZZ_SECONDS. New inputs go to the
# scratch corpus under $(FUZZ); the committed seeds in fuzz/corpus are only read.
FUZZ         ?= build-fuzz
FUZZ_SECONDS ?= 30
# Every fuzz/fuzz_*.cpp is a target, as fuzz/CMakeLists.txt builds them.
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/fuzz_*.cpp)))

.PHONY: fuzz
fuzz:
	@sh scripts/install-deps.sh clang
	cmake -S fuzz -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ) -j $(JOBS)
	@set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ)/corpus/$$t $(FUZZ)/crashes; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ)/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	    -artifact_prefix=$(FUZZ)/crashes/$$t- $(FUZZ)/corpus/$$t fuzz/corpus/$$t; \
	done

# Debian's clang-format, the one the set-up installs and the format check runs.
CLANG_FORMAT ?= $(if $(wildcard /usr/bin/clang-format),/usr/bin/clang-format,clang-format)
# Rewrites velmor-calc's reference answers (tests/data/calc_batch.*) with what
# it answers now; read the diff, and say in the commit which answers changed.
# The batch holds usage errors on purpose, so velmor-calc ends with status 2.
.PHONY: calc-references
# In tests/data, where the batch's stock lists are.
calc-references: build
	cd tests/data && $(abspath $(BUILD))/velmor-calc - < calc_batch.txt \
	  > calc_batch.text.out 2> calc_batch.text.err; test $$? -eq 2
	cd tests/data && $(abspath $(BUILD))/velmor-calc --json - < calc_batch.txt \
	  > calc_batch.json.out; test $$? -eq 2

format: deps
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(WEB) $(WASM)
