# Entry points for a newcomer: make, make test, make tsan, make demo, make install, make deb,
# make bench.
JOBS ?= $(shell nproc)
DEMO_SET ?= dirs
RELEASE_DIR := build
SANITIZE_DIR := build-asan
THREAD_SANITIZE_DIR := build-tsan

.PHONY: all packages configure test test-release test-sanitize tsan install deb deb-check demo \
	bench format format-check clean

# cmake --build, quiet about directories. Under make test its make draws on make test's JOBS
# jobs (the + hands it make's job server), so that the two builds share them; alone it takes
# JOBS jobs of its own.
BUILD = +cmake --build $(1) $(if $(findstring jobserver,$(MAKEFLAGS)),,-j$(JOBS)) -- \
	--no-print-directory

all: packages configure
	$(call BUILD,$(RELEASE_DIR))

packages:
	@scripts/install-packages.sh

configure:
	cmake --preset release >/dev/null

# Two sides side by side, sharing JOBS: the release build and its tests, the terminal tests
# among them; the sanitizer build and its unit and program tests. Each side's output comes
# whole when it ends.
test: packages
	@$(MAKE) --no-print-directory -j$(JOBS) --output-sync=target test-release test-sanitize

test-release: all
	ctest --test-dir $(RELEASE_DIR) --output-on-failure -j$(JOBS)

test-sanitize: packages
	cmake --preset asan >/dev/null
	$(call BUILD,$(SANITIZE_DIR))
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS) --label-exclude terminal

# The tests that start threads (label threads) under ThreadSanitizer; the first race ends the
# program that has it, and so fails its test.
tsan: packages
	cmake --preset tsan >/dev/null
	$(call BUILD,$(THREAD_SANITIZE_DIR))
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(THREAD_SANITIZE_DIR) --output-on-failure \
		-j$(JOBS) --label-regex '^threads$$'

# PREFIX=DIR installs under DIR instead of /usr/local; DESTDIR stages the install as usual.
install: all
	cmake --install $(RELEASE_DIR) $(if $(PREFIX),--prefix "$(PREFIX)")

# The Debian package build/pruneway_VERSION_ARCH.deb, built by CPack from the release build.
deb: all
	cmake --build $(RELEASE_DIR) --target package -- --no-print-directory

# lintian on that package: its tags shown, and any error fails.
deb-check: deb
	cmake --build $(RELEASE_DIR) --target package_check -- --no-print-directory

demo: all
	@scripts/run-demo.sh $(RELEASE_DIR) $(DEMO_SET)

# BASELINE=DIR times the pairscan of another build directory, an older commit's, in the same runs.
bench: all
	@scripts/run-benchmarks.sh $(RELEASE_DIR) $(BASELINE)

format: packages
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: packages
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(RELEASE_DIR) $(SANITIZE_DIR) $(THREAD_SANITIZE_DIR)
