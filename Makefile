# The two commands of the README: `make run` and `make test`.
# Both first install the Debian packages that are missing, then build; `make test` also installs the
# npm package its ADIF read-back test uses (npm-deps).
# `make install` / `make uninstall` put the programs and their man pages under PREFIX (default /usr/local),
# below DESTDIR.

BUILD   ?= build
DIR     ?= contest
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX  ?= /usr/local
BINDIR  ?= $(PREFIX)/bin
MANDIR  ?= $(PREFIX)/share/man
# kbd: loadkeys checks the Linux console keymap in contrib/. strace: the crash test's kills.
# man-db, groff-base: the install test renders the man pages. libhamlib-utils: rigctld for the rig tests,
# cwdaemon for the keyer tests. hamradio-files: the system country file (cty.dat) and MASTER.SCP, read by the
# logger and the tests. xvfb, xterm, xdotool: the Alt keys typed into a real xterm. libasound2-dev,
# libsndfile1-dev: the voice keyer's sound; alsa-utils: the sound tests' checks.
PACKAGES = g++ cmake make pkg-config libncurses-dev libgtest-dev libbenchmark-dev libcw-dev tmux kbd cwdaemon \
           clang libclang-rt-14-dev strace man-db groff-base libhamlib-utils hamradio-files xvfb xterm xdotool \
           libasound2-dev libsndfile1-dev alsa-utils
# The Debian package (make deb, tests/package/): dpkg-buildpackage, dh, lintian; devscripts for
# hardening-check.
PACKAGES += dpkg-dev debhelper lintian devscripts
PROGRAMS = euhfc-logger euhfc-export-dat euhfc-export-adif euhfc-export-cabrillo euhfc-check
# The programs this tree has (a converter exists once its main does, as in CMakeLists.txt).
BUILT    = $(filter $(PROGRAMS),euhfc-logger $(patsubst src/export_%_main.cc,euhfc-export-%,$(wildcard src/export_*_main.cc)) $(if $(wildcard src/check_main.cc),euhfc-check))

# The ADIF read-back test's parser, an npm package installed into the build tree (NPM_DIR), skipped
# when it is there. node and npm come from Debian when the machine has neither command.
NPM_DIR      ?= $(BUILD)/npm
NPM_PACKAGES  = adif-parser-ts@0.7.7
NODE_DEBS     = nodejs npm

.PHONY: all deps npm-deps build run test install uninstall clean asan-test release-check fuzz deb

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

npm-deps:
	@if [ ! -f "$(NPM_DIR)/node_modules/adif-parser-ts/package.json" ]; then \
	  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then \
	    echo "Installing missing Debian packages: $(NODE_DEBS)"; \
	    if [ "$$(id -u)" -eq 0 ]; then sudo=""; \
	    elif command -v sudo >/dev/null; then sudo="sudo"; \
	    else echo "Not root and no sudo: install them first with apt-get install $(NODE_DEBS)" >&2; exit 1; fi; \
	    $$sudo apt-get update -qq && \
	    $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $(NODE_DEBS) || exit 1; \
	  fi; \
	  echo "Installing npm packages into $(NPM_DIR): $(NPM_PACKAGES)"; \
	  mkdir -p "$(NPM_DIR)" && \
	  npm install --prefix "$(NPM_DIR)" --no-audit --no-fund --no-save --no-package-lock --loglevel=error \
	    $(NPM_PACKAGES); \
	fi

# Warnings are errors in `make test` only (WERROR=ON there); the programs an operator builds with
# `make run`, `make build` or `make install` never fail on a compiler's warning. Switching between
# the two rebuilds build/.
WERROR ?= OFF

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEUHFC_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DEUHFC_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Builds the four programs (not the tests, so that the logger starts without waiting for them) and
# gives a new contest folder the example CW messages; a Texts.lst the operator has (or a link of that
# name, even to nothing) is never written over.
run: deps $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DEUHFC_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(BUILT)
	@mkdir -p "$(DIR)"
	@if [ ! -e "$(DIR)/Texts.lst" ] && [ ! -L "$(DIR)/Texts.lst" ]; then \
	  echo "cp examples/Texts.lst $(DIR)/"; cp -n examples/Texts.lst "$(DIR)/Texts.lst"; \
	fi
	cd "$(DIR)" && "$(abspath $(BUILD))/euhfc-logger"

test: deps npm-deps
	$(MAKE) --no-print-directory build WERROR=ON
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory asan-test
	$(MAKE) --no-print-directory release-check

# Builds and installs only the programs, not the tests.
# Keeps build/ as it is configured (a fresh one is configured without warnings as errors): the install
# test runs it while the suite uses build/.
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
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer (part of `make test`).
# The smoke tests of the real binaries in tmux, the install and package tests and the long crash test
# (minutes under the sanitizers) run in the ordinary build only.
ASAN_BUILD ?= build-asan
ASAN_SKIP  ?= ^(terminal[.]|install[.]|package[.]|editor[.]editor_crash$$)

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEUHFC_SANITIZE=ON -DEUHFC_WERROR=ON

asan-test: deps npm-deps $(ASAN_BUILD)/CMakeCache.txt
	cmake -S . -B $(ASAN_BUILD) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target euhfc_check
	cd $(ASAN_BUILD) && EUHFC_NPM_DIR="$(abspath $(NPM_DIR))" \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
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

# The build a packager runs: the four programs at -O3 (CMake's Release), warning-free (part of
# `make test`).
RELEASE_BUILD ?= build-release

release-check: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DEUHFC_WERROR=ON >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target $(BUILT)

# The Debian package, built by dpkg-buildpackage in a copy of the tree under /tmp (the tree itself
# gets no debian/ build files), checked by lintian (no error, no warning) and put into DEB_DIR with
# its build log (.build).
# The copy holds git's files (tracked and untracked, not ignored), or without git the tree less its
# build folders.
DEB_DIR  ?= build-deb
DEB_JOBS ?= $(JOBS)

deb: deps
	@work=$$(mktemp -d /tmp/euhfc-deb-XXXXXX) && trap 'rm -rf "$$work"' EXIT && \
	mkdir "$$work/euhfc" && \
	if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then \
	  git ls-files -z --cached --others --exclude-standard | xargs -0 -r sh -c 'for f; do [ -e "$$f" ] && printf "%s\0" "$$f"; done' sh | \
	    tar --null -T - -cf - | tar -xf - -C "$$work/euhfc"; \
	else \
	  tar --exclude='./.git' --exclude='./build*' --exclude='./obj-*' --exclude='./$(DIR)' -cf - . | tar -xf - -C "$$work/euhfc"; \
	fi && \
	(cd "$$work/euhfc" && DEB_BUILD_OPTIONS="parallel=$(DEB_JOBS) $$DEB_BUILD_OPTIONS" \
	  env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL dpkg-buildpackage -us -uc -b >"$$work/build.log" 2>&1) || \
	  { tail -n 40 "$$work/build.log" >&2; echo "dpkg-buildpackage failed (log above)" >&2; exit 1; }; \
	deb=$$(ls "$$work"/euhfc_*.deb) || exit 1; \
	lintian --fail-on error,warning --display-info "$$deb" || { echo "lintian found an error or a warning" >&2; exit 1; }; \
	mkdir -p "$(DEB_DIR)" && cp "$$deb" "$(DEB_DIR)/" && cp "$$work/build.log" "$(DEB_DIR)/$$(basename "$$deb" .deb).build" && \
	echo "The package: $(abspath $(DEB_DIR))/$$(basename "$$deb") (install it: sudo apt install $(abspath $(DEB_DIR))/$$(basename "$$deb"))"
