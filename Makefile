# The two commands of the README. Everything else is CMake (CMakePresets.json).
#   make       builds the six modules into dist/ and renders their previews into dist/preview/
#   make test  runs every test: native (ASan, UBSan), Windows (under Wine), bounded fuzz runs, then
#              panel_host check on every module in dist/ (so it makes dist/ first)

.PHONY: all test prerequisites clean

all: prerequisites
	@scripts/configure windows-x86
	cmake --build --preset windows-x86
	cmake --build --preset windows-x86 --target previews
	scripts/make-dist build/windows-x86 dist

test: all
	@scripts/run-tests

prerequisites:
	@scripts/install-prerequisites

clean:
	rm -rf build dist
