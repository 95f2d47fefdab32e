# The two quick-start commands: `make run` and `make test`. Both install what is missing,
# build into build/ and then start the app or run every test. build/ is optimised (with
# debug information and assertions), so what `make run` starts is what a user runs;
# PRESET=debug builds and tests unoptimised in build-debug/ instead.
PRESET ?= default
JOBS ?= $(shell nproc)
BUILD_DIR = $(if $(filter debug,$(PRESET)),build-debug,build)
# The content pack's build runs this many synthesizers at once.
export PELLIWINK_CONTENT_JOBS ?= $(JOBS)

.PHONY: all deps configure build run test test-sanitize bench content-sheet aspect-shots voice-check install package flashcards format clean web serve-web test-web

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	./$(BUILD_DIR)/pelliwink $(ARGS)

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# against the content pack that `make test` built.
test-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The table of docs/benchmarks.md with today's figures, on the optimised release build
# (the content pack and its tool come from `make`).
bench: build
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target pelliwink pelliwink_bench \
		pelliwink_bare_window pelliwink_desktop_figures
	@bench/table.sh

content-sheet: configure
	@cmake --build --preset $(PRESET) --target content-sheet

# The main screens at the window shapes the app fills, in build/aspect-shots/ (two minutes).
aspect-shots: configure
	@cmake --build --preset $(PRESET) --target aspect-shots

# How well a speech recogniser understands each voice of the built pack, and every voice's
# loudness, pitch and pace (a few minutes; the recogniser is fetched the first time).
voice-check: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target voice-check

# The program, its pack, desktop entry, icon and AppStream metadata under PREFIX
# (default /usr/local; DESTDIR=DIR stages them below DIR).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip

# The Debian package of the same (installs under /usr), in $(BUILD_DIR)/package/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
# The printable AR cards: build/flashcards/NAME.png for each image target NAME, A4 pages
# of six (page-N.png, 300 dpi) and cards.pdf with the same pages.
flashcards: build
	./$(BUILD_DIR)/pw-flashcards $(BUILD_DIR)/content $(BUILD_DIR)/flashcards

# The app for web browsers (docs/web.md): build-web/ becomes the site, with the page, its
# program (emscripten) and the content pack that `make` built. The C libraries are built
# from Debian's sources the first time, into build-web/deps/.
PORT ?= 8080
web: build
	@scripts/install-deps.sh scripts/packages-web.txt
	@scripts/web-deps.sh build-web $(JOBS)
	@cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)

# The site on this machine only: http://127.0.0.1:$(PORT)/
serve-web: web
	python3 web/serve.py build-web $(PORT)

# The end-to-end cases through the web build: under node, against the native expected
# files; then the real page in headless Chromium (playwright-core from npm, pinned in
# tests/web/package.json).
test-web: web
	python3 tests/web/pack_manifest_test.py
	tests/web/node_e2e.sh build-web $(BUILD_DIR)/content $(JOBS)
	@mkdir -p build-web/npm && cp tests/web/package.json build-web/npm/
	@cd build-web/npm && npm install --no-audit --no-fund --silent
	node tests/web/page_test.js build-web $(BUILD_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-debug build-release build-sanitize build-web
