# Glebarrow: `make play` opens the game in a window, `make test` runs every test headless
# (with the include-direction and generated-content checks). Both install what is missing first.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# CI (CI=true, as .ci/run sets it) builds with warnings as errors.
ifeq ($(CI),true)
CMAKE_FLAGS += -DGLB_WERROR=ON
endif

.PHONY: play test deps build configure bench check-content check-generated check-layers check-moved-tree install clean

# `make play LEADERBOARD=1` also starts a local leaderboard service (tools/run-leaderboard.sh)
# and plays with settings that point at it; the service stops when the game ends.
play: build
ifeq ($(LEADERBOARD),1)
	@BUILD=$(BUILD) bash tools/run-leaderboard.sh > $(BUILD)/leaderboard.log 2>&1 & lb=$$!; \
	  for i in $$(seq 50); do [ -s $(BUILD)/leaderboard/settings.json ] && break; sleep 0.1; done; \
	  $(BUILD)/app/glebarrow --settings $(BUILD)/leaderboard/settings.json; rc=$$?; kill $$lb 2>/dev/null; exit $$rc
else
	$(BUILD)/app/glebarrow
endif

# ctest runs tools/check-layers.py and tools/check-generated.sh too (tests tree.layers and tree.generated).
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

# Every generator in tools/ run into a temporary folder gives the checked-in content.
check-generated:
	bash tools/check-generated.sh

# No include from a lower layer to a higher one, no cycle between folders.
check-layers:
	python3 tools/check-layers.py

# A copy of the tree built elsewhere, then moved, runs the launch route (takes a full build).
check-moved-tree: deps
	bash tools/check-moved-tree.sh $(JOBS)

# The game and its content under PREFIX (bin/glebarrow, share/glebarrow/content).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
