# The two commands of the README. Everything else is CMake (CMakePresets.json).
#   make       builds the six modules and the panel host into dist/ and renders their previews into
#              dist/preview/; no test program
#   make test  builds and runs every test: native (ASan, UBSan), Windows (under Wine), bounded fuzz
#              runs, then the release check of dist/ (so it makes dist/ first)
#   make bench prints the figures: instructions per gauge update, compositor, module bytes

.PHONY: all test bench prerequisites clean

all: prerequisites
	@scripts/configure windows-x86
	cmake --build --preset windows-x86 --target previews
	scripts/make-dist build/windows-x86 dist

test: all
	@scripts/run-tests

bench:
	@scripts/install-prerequisites valgrind
	@scripts/configure native
	@scripts/configure windows-x86
	cmake --build --preset native --target compositor_bench module_sizes gauge_update_programs
	cmake --build --preset windows-x86 --target all floor_gauge
	@scripts/bench

prerequisites:
	@scripts/install-prerequisites

clean:
	rm -rf build dist
