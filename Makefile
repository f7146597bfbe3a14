# Entry points for a newcomer: make, make test, make demo, make install, make bench.
JOBS ?= $(shell nproc)
DEMO_SET ?= dirs
RELEASE_DIR := build
SANITIZE_DIR := build-asan

.PHONY: all packages configure test test-release test-sanitize install demo bench format format-check clean

all: packages configure
	cmake --build $(RELEASE_DIR) -j$(JOBS)

packages:
	@scripts/install-packages.sh

configure:
	cmake --preset release >/dev/null

# The release build's tests, the terminal tests among them, run while the sanitizer build is
# built beside them and runs its unit and program tests; each side's output comes whole.
test: all
	@$(MAKE) --no-print-directory -j2 --output-sync=target test-release test-sanitize

test-release:
	ctest --test-dir $(RELEASE_DIR) --output-on-failure -j$(JOBS)

# The build's make takes its own JOBS jobs, not one of the two of make test.
test-sanitize: packages
	cmake --preset asan >/dev/null
	MAKEFLAGS= cmake --build $(SANITIZE_DIR) -j$(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS) --label-exclude terminal

# PREFIX=DIR installs under DIR instead of /usr/local; DESTDIR stages the install as usual.
install: all
	cmake --install $(RELEASE_DIR) $(if $(PREFIX),--prefix "$(PREFIX)")

demo: all
	@scripts/run-demo.sh $(RELEASE_DIR) $(DEMO_SET)

bench: all
	@scripts/run-benchmarks.sh $(RELEASE_DIR)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(RELEASE_DIR) $(SANITIZE_DIR)
