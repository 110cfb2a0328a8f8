# For those who have make; the work is done by the scripts, which need only the base shell.
PREFIX ?= /usr/local
ARGS   ?=
export JOBS  # the build's parallel jobs; the scripts take every core without it

.PHONY: all deps build run install test test-plain test-sanitize test-thread bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@./scripts/build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The demo made at build time: a kick and a snare in the two windows, the order file demo.ord.
run:
	@./scripts/run $(ARGS)

# Only what is installed is built: the program and its icons, not the tests.
install: deps
	@./scripts/build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -- korvante korvante_icon
	cmake --install build --prefix $(PREFIX)

test:
	@./scripts/test

test-plain test-sanitize test-thread:
	@./scripts/test $(@:test-%=%)

bench: deps
	@./scripts/build build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTE_BENCH=ON
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-sanitize build-tsan build-bench
