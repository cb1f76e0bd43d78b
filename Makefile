# The two commands of the README, plus the extras. Each installs the Debian packages that are
# missing first (as root, or through sudo), then configures and builds in Release on all cores.

BUILD_DIR ?= build
JOBS      ?= $(shell nproc)
PACKAGES  := cmake make g++ pkg-config qt6-base-dev qt6-translations-l10n libjpeg62-turbo-dev liblcms2-dev \
             libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra \
             fonts-liberation2 strace desktop-file-utils appstream librsvg2-bin \
             weston qt6-wayland

.PHONY: all deps configure build run test test-sanitize clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the game needs: the program and its sample pictures, not the test suites.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target quadrela
	$(BUILD_DIR)/bin/quadrela

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_DIR ?= build-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQDR_SANITIZE="-fsanitize=address,undefined;-fno-sanitize-recover=undefined"
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)

# --- Fuzzing: libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer (clang) ---
FUZZ_DIR      ?= build-fuzz
FUZZ_SECONDS  ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev

.PHONY: fuzz fuzz-build
fuzz-build: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQDR_BUILD_GAME=OFF -DQDR_BUILD_TESTS=OFF -DQDR_BUILD_FUZZ=ON \
	  -DQDR_SANITIZE="-fsanitize=address,undefined,fuzzer-no-link;-fno-sanitize-recover=undefined"
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_bmp fuzz_jpeg fuzz_actions make_fuzz_seeds

# Each target runs FUZZ_SECONDS on its corpus (seeded by our own fixtures and, for the player's
# actions, random sequences; findings land in $(FUZZ_DIR)/findings).
fuzz: fuzz-build
	mkdir -p $(FUZZ_DIR)/findings
	$(FUZZ_DIR)/make_fuzz_seeds $(FUZZ_DIR)/corpus/bmp $(FUZZ_DIR)/corpus/jpeg \
	  $(FUZZ_DIR)/corpus/actions
	$(FUZZ_DIR)/fuzz_bmp -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=4096 \
	  -artifact_prefix=$(FUZZ_DIR)/findings/bmp- $(FUZZ_DIR)/corpus/bmp
	$(FUZZ_DIR)/fuzz_jpeg -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=4096 \
	  -artifact_prefix=$(FUZZ_DIR)/findings/jpeg- $(FUZZ_DIR)/corpus/jpeg
	QT_QPA_PLATFORM=offscreen \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  $(FUZZ_DIR)/fuzz_actions -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=2048 -len_control=0 -rss_limit_mb=4096 -artifact_prefix=$(FUZZ_DIR)/findings/actions- \
	  $(FUZZ_DIR)/corpus/actions

# --- Benchmarks: Release build, Google Benchmark suite, one table of ratios at the end ---
BENCH_DIR  ?= build-bench
# Extra arguments for the suite, for instance BENCH_ARGS=--qdr_cpu_time on a busy machine.
BENCH_ARGS ?=

.PHONY: bench
bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DQDR_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target quadrela_bench quadrela_peak_memory
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/quadrela_bench $(BENCH_ARGS)

# --- Desktop: install, Debian package, screenshots ---
# make install PREFIX=/usr/local [DESTDIR=/staging]: the game and its pictures in
# $(PREFIX)/lib/quadrela, the link $(PREFIX)/bin/quadrela, menu entry, icons, metadata, manual.
PREFIX ?= /usr/local

.PHONY: install package screenshots
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package (CPack) in $(BUILD_DIR), checked by lintian: any error fails the target.
PACKAGE_PACKAGES := dpkg-dev file lintian
package: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGE_PACKAGES)"
	rm -f $(BUILD_DIR)/quadrela_*.deb
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error --display-info $(BUILD_DIR)/quadrela_*.deb

# Pictures of the windows for docs/, taken under Xvfb (tools/screenshots.sh).
SCREENSHOT_PACKAGES := xvfb xdotool imagemagick x11-utils
screenshots: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(SCREENSHOT_PACKAGES)"
	tools/screenshots.sh $(BUILD_DIR)/bin/quadrela docs
