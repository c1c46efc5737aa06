# The two commands of the README. Everything else is CMake (CMakePresets.json).
#   make       builds the six modules and the panel host (Windows, and 32-bit Linux over our own
#              loader) into dist/, renders their previews into dist/preview/ and writes the panel
#              page, dist/panel.html; no test program
#   make test  builds and runs every test: native (ASan, UBSan), Windows (under Wine), the Linux
#              host on the shipped modules (our loader), the page's
#              (Node, headless Chromium), bounded fuzz runs, then the release check of dist/ (so it
#              makes dist/ first)
#   make bench prints the figures: instructions per gauge update, the host's frame, compositor,
#              module bytes, the page's frame cost

.PHONY: all test bench prerequisites clean

# The page's build runs beside the modules' and the host's, on a share of the cores: two builds of
# a job per core each would halve the speed of every job, the longest ones included.
CORES := $(shell nproc 2>/dev/null || echo 2)
PAGE_JOBS ?= $(shell echo $$(( ($(CORES) + 2) / 3 )))
MODULE_JOBS ?= $(shell echo $$(( $(CORES) - $(PAGE_JOBS) + 1 )))

# Whether this machine runs 32-bit programs decides who draws the previews: the Windows host under
# Wine, or, where Wine cannot start, the 32-bit Linux host (through qemu-i386-static there); only
# the pictures that ship are drawn. The Linux host's libraries compile beside the Windows build;
# its program carries the Windows build's PanelTone, so it links after.
all: prerequisites
	@mkdir -p build/wasm
	@{ scripts/configure wasm && cmake --build --preset wasm --target panel_page -j $(PAGE_JOBS); } \
	  >build/wasm/build.log 2>&1 & page=$$!; \
	  if why=$$(scripts/runs-i386); then windows=previews; linux=panel_host; drawn=build/windows-x86/previews; else \
	    echo "make: $${why#no: }: Wine cannot start, so the previews are drawn by the 32-bit Linux host under qemu-i386-static" >&2; \
	    windows=shipped; linux=previews; drawn=build/linux-x86/previews; fi; \
	  scripts/configure windows-x86 linux-x86 && \
	  { cmake --build --preset linux-x86 --target host_cli host_linux -j $(PAGE_JOBS) \
	      >build/linux-x86/libraries.log 2>&1 & libraries=$$!; } && \
	  cmake --build --preset windows-x86 --target $$windows -j $(MODULE_JOBS) && \
	  { wait $$libraries || { cat build/linux-x86/libraries.log; false; }; } && \
	  cmake --build --preset linux-x86 --target $$linux -j $(MODULE_JOBS); modules=$$?; \
	  wait $$page; built=$$?; \
	  [ $$built -eq 0 ] || { cat build/wasm/build.log; echo "make: the panel page did not build" >&2; }; \
	  [ $$modules -eq 0 ] && [ $$built -eq 0 ] && \
	  scripts/make-dist build/windows-x86 build/linux-x86 $$drawn dist build/wasm/page/panel.html

test: all
	@scripts/install-prerequisites --page-driver
	@scripts/run-tests

bench:
	@scripts/install-prerequisites --page-driver valgrind g++-multilib
	@scripts/configure native windows-x86 linux-x86 wasm
	cmake --build --preset native --target compositor_bench module_sizes gauge_update_programs
	cmake --build --preset windows-x86 --target all floor_gauge
	cmake --build --preset linux-x86 --target gauge_update_shipped
	cmake --build --preset wasm --target panel_page
	@scripts/bench

prerequisites:
	@scripts/install-prerequisites

clean:
	rm -rf build dist
