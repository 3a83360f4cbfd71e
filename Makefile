# Glebarrow: `make play` opens the game in a window, `make test` runs every test headless.
# Both install what is missing first.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: play test deps build configure bench check-content clean

play: build
	$(BUILD)/app/glebarrow

test: build
	$(BUILD)/app/glebarrow --check-content
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

deps:
	bash tools/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every benchmark binary under bench/, at any depth (bench/game/farming/scene/...).
bench: build
	@set -e; for b in $$(find $(BUILD)/bench -type f -name 'bench_*' -perm -u+x | sort); do echo "== $$b"; "$$b"; done

check-content: build
	$(BUILD)/app/glebarrow --check-content

clean:
	rm -rf $(BUILD)
