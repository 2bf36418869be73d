# The two commands of the README: `make run` and `make test`.
# Both first install the Debian packages that are missing, then build.
# `make install` / `make uninstall` put the programs and their man pages under PREFIX (default /usr/local),
# below DESTDIR.

BUILD   ?= build
DIR     ?= contest
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= /usr/local
BINDIR  ?= $(PREFIX)/bin
MANDIR  ?= $(PREFIX)/share/man
# kbd: loadkeys checks the Linux console keymap in contrib/. strace: the crash test's kills.
# man-db, groff-base: the install test renders the man pages. libhamlib-utils: rigctld for the rig tests.
PACKAGES = g++ cmake make pkg-config libncurses-dev libgtest-dev libbenchmark-dev libcw-dev tmux kbd \
           clang libclang-rt-14-dev strace man-db groff-base libhamlib-utils
PROGRAMS = euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo
# The programs this tree has (a converter exists once its main does, as in CMakeLists.txt).
BUILT    = $(filter $(PROGRAMS),euhfc-logger $(patsubst src/export_%_main.cc,euhfc-export-%,$(wildcard src/export_*_main.cc)))

.PHONY: all deps build run test install uninstall clean asan-test fuzz

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; \
	  elif command -v sudo >/dev/null; then sudo="sudo"; \
	  else echo "Not root and no sudo: install them first with apt-get install$$missing" >&2; exit 1; fi; \
	  $$sudo apt-get update -qq && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the logger, so that it starts without waiting for the tests to compile.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target euhfc-logger
	@mkdir -p "$(DIR)"
	cd "$(DIR)" && "$(abspath $(BUILD))/euhfc-logger"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory asan-test

# Builds and installs only the programs, not the tests.
install: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(BUILT)
	install -d "$(DESTDIR)$(BINDIR)"
	@for p in $(BUILT); do \
	  echo "install $(DESTDIR)$(BINDIR)/$$p"; install -m 0755 "$(BUILD)/$$p" "$(DESTDIR)$(BINDIR)/$$p" || exit 1; \
	done
	install -d "$(DESTDIR)$(MANDIR)/man1"
	@for p in $(BUILT); do \
	  echo "install $(DESTDIR)$(MANDIR)/man1/$$p.1"; install -m 0644 "man/$$p.1" "$(DESTDIR)$(MANDIR)/man1/$$p.1" || exit 1; \
	done

uninstall:
	@for p in $(PROGRAMS); do \
	  if [ -e "$(DESTDIR)$(BINDIR)/$$p" ]; then echo "remove $(DESTDIR)$(BINDIR)/$$p"; rm -f "$(DESTDIR)$(BINDIR)/$$p"; fi; \
	  m="$(DESTDIR)$(MANDIR)/man1/$$p.1"; \
	  if [ -e "$$m" ]; then echo "remove $$m"; rm -f "$$m"; fi; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (part of `make test`).
# The smoke tests of the real binaries in tmux, the install test and the long crash test (minutes
# under the sanitizers) run in the ordinary build only.
ASAN_BUILD ?= build-asan
ASAN_SKIP  ?= ^(terminal[.]|install[.]|editor[.]editor_crash$$)

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEUHFC_SANITIZE=ON

asan-test: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake -S . -B $(ASAN_BUILD) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target euhfc_check
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '$(ASAN_SKIP)'

# Fuzzing: `make fuzz FUZZ_SECONDS=600` builds the targets under fuzz/ with clang's libFuzzer and the
# sanitizers and runs each for that long, FUZZ_PARALLEL at a time, growing a working corpus in
# $(FUZZ_BUILD)/corpus from the seeds in fuzz/corpus.
FUZZ_BUILD    ?= build-fuzz
FUZZ_SECONDS  ?= 60
FUZZ_PARALLEL ?= $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEUHFC_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	bash fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)
