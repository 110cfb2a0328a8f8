# The two commands a newcomer needs: `make run` and `make test`.
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local
ARGS   ?=

.PHONY: all deps build run install test test-plain test-sanitize bench clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

# The demo made at build time: a kick and a snare in the two windows, the order file demo.ord.
run: build
	cd build/demo-samples && ../korvante kick.wav snare.wav $(ARGS)

install: build
	cmake --install build --prefix $(PREFIX)

test: test-plain test-sanitize

test-plain: build
	cd build && ctest --output-on-failure --timeout 300 -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKORVANTE_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure --timeout 300 -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKORVANTE_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-sanitize build-bench
