# Entry points for people and CI. Every target installs what it needs first: `gallery` and `package` only what
# building and running need, the test targets what the tests need as well.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMADRIN_WERROR=ON
PROGRAMS_ONLY = -DLUMADRIN_TESTS=OFF -DLUMADRIN_BENCH=OFF

.PHONY: deps test-deps package-deps configure configure-tests build build-tests test test-asan gallery \
        package ci clean

deps:
	scripts/install-deps

package-deps:
	scripts/install-deps --package

test-deps:
	scripts/install-deps --tests

# A build folder made for the programs alone leaves out the tests and benchmarks (GoogleTest and Google
# Benchmark are test packages); one that has them keeps them.
configure: deps
	$(CONFIGURE) $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(PROGRAMS_ONLY)) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure-tests: test-deps
	$(CONFIGURE) -DLUMADRIN_TESTS=ON -DLUMADRIN_BENCH=ON $(CMAKE_FLAGS)

build-tests: configure-tests
	cmake --build $(BUILD) -j $(JOBS)

# Builds everything and runs every test.
test: build-tests
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The core tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLUMADRIN_WERROR=ON -DLUMADRIN_SANITIZE=ON \
	  -DLUMADRIN_GUI=OFF -DLUMADRIN_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE 'browser|php|gui|package'

# The main job: a gallery from the bundled sample photos.
gallery: build
	mkdir -p out/gallery
	$(BUILD)/src/app/lumadrin-cli build --captions samples/popisky.txt samples/photos out/gallery

# The Debian package, lumadrin_VERSION_ARCH.deb in the build folder.
package: package-deps build
	cd $(BUILD) && cpack -G DEB

ci: test test-asan

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
