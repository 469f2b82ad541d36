# The two commands: `make run` and `make test`. Both do the whole set-up on a fresh Debian 12
# machine: missing packages, CMake configure with Ninja, build, default data.
BUILD ?= build
JOBS ?= $(shell nproc)
# Tests run one and a half jobs a processor, two on a machine of up to three: window tests wait
# much of their time for the program they drive (cmake/TlvHelpers.cmake counts a window test as a
# fifth of these jobs, and computes the same number). On two processors three window tests at
# once left them idle a fifth of the time.
TEST_JOBS ?= $(shell n=$$(nproc); if [ $$n -le 3 ]; then echo $$((n * 2)); else echo $$((n * 3 / 2)); fi)
CTEST_ARGS ?=

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@bash tools/setup-debian.sh

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja; fi

# Building everything also generates the default data (maps, elevation, places, object pack).
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# After a failed run the failures' own lines are printed again at the end (tools/failure-digest.sh).
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) $(CTEST_ARGS) || \
	  { bash $(CURDIR)/tools/failure-digest.sh $(abspath $(BUILD)); exit 1; }

# `make run EDITION=altoma|veroda|basinor` starts that edition's program; Zenara's is tlv.
EDITION ?= zenara
PROGRAM = $(if $(filter-out zenara Zenara,$(EDITION)),tlv-$(shell echo $(EDITION) | tr A-Z a-z),tlv)

run: build
	@if [ -x $(BUILD)/app/$(PROGRAM) ]; then cd $(BUILD)/app && ./$(PROGRAM); \
	else echo "No program $(PROGRAM): EDITION is one of zenara, altoma, veroda, basinor."; fi

# Benchmarks print their figures beside a reference measured in the same run; the window and
# globe ones need a display, so each runs under its own Xvfb.
bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $$(find $(BUILD)/bench -maxdepth 3 -type f -name 'bench_*' -perm -u+x | sort); do \
	  echo "== $$b"; bash tools/with-xvfb.sh $$b || exit 1; done

clean:
	rm -rf $(BUILD)
