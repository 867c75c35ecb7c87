# Entry points for people and CI. Every target installs what it needs first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build test test-asan gallery ci clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMADRIN_WERROR=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds everything and runs every test.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The core tests again, under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DLUMADRIN_WERROR=ON -DLUMADRIN_SANITIZE=ON \
	  -DLUMADRIN_GUI=OFF -DLUMADRIN_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE 'browser|php|gui'

# The main job: a gallery from the bundled sample photos.
gallery: build
	mkdir -p out/gallery
	$(BUILD)/src/app/lumadrin-cli build --captions samples/popisky.txt samples/photos out/gallery

ci: test test-asan

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
