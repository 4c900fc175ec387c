# Set-up and everyday commands. `make test` and `make demo` install what is
# missing, configure and build before they run.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The sanitized suite: its own build directory, no benchmarks, a light
# optimisation level (none for the tests' own code) to keep the build short.
SAN_DIR ?= build-san
SAN_FLAGS ?= -O1 -DNDEBUG

.PHONY: all deps configure build programs test test-sanitize demo bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The four programs and what they link, nothing of the tests or benchmarks.
PROGRAMS = zerl-formula-gen zerl-model-gen zerl-formula-cvt zerl-model-cvt
programs: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_C_FLAGS_RELEASE="$(SAN_FLAGS)" -DCMAKE_CXX_FLAGS_RELEASE="$(SAN_FLAGS)" \
	  -DZERL_SANITIZE=ON -DZERL_BENCH=OFF >/dev/null
	@cmake --build $(SAN_DIR) -j $(JOBS)
	@cd $(SAN_DIR) && ctest --output-on-failure -j $(JOBS) -LE no-sanitizer

demo: programs
	@bash scripts/demo.sh $(BUILD_DIR)

bench: build
	@bash bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)
