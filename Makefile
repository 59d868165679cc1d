# The two set-up commands of the README: `make run` and `make test`.
BUILD    ?= build
ASAN     ?= build-asan
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test asan asan-test format clean package package-check doc-examples \
        web web-deps web-test

all: build

deps:
	@sh scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

# Warnings stop the build only under `make test` (and so in CI); the option
# then stays on in that build folder.
WERROR :=
test asan-test web-test: WERROR := -DVELMOR_WERROR=ON

build: deps $(BUILD)/CMakeCache.txt
	$(if $(WERROR),cmake -S . -B $(BUILD) $(WERROR) >/dev/null)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/velmor

# The whole suite twice: as built, then under AddressSanitizer and
# UndefinedBehaviorSanitizer, where the end-to-end tests run the sanitized
# program and the fuzz corpus is replayed once more. Then the browser build
# in headless chromium.
test: build asan web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)
	VELMOR_SITE=$(WEB) node --test tests/web/

$(ASAN)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVELMOR_SANITIZE=ON

asan: deps $(ASAN)/CMakeCache.txt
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

package: build
	cd $(BUILD) && cpack -G DEB

# The package as Debian's checker sees it; lintian is installed for this only.
package-check: package
	@sh scripts/install-deps.sh lintian
	lintian --fail-on error $(BUILD)/velmor_*.deb

# Rewrites the outputs that README.md and the manual pages show with what the
# programs print now; read the diff before committing it.
doc-examples: build
	python3 scripts/doc_examples.py --bin $(BUILD) --update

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
