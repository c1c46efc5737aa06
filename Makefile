# The two commands of the README. Everything else is CMake (CMakePresets.json).
#   make       builds the six modules into dist/ and renders their previews into dist/preview/
#   make test  runs every test: native (ASan, UBSan) and Windows (under Wine)

.PHONY: all test prerequisites clean

all: prerequisites
	@scripts/configure windows-x86
	cmake --build --preset windows-x86
	cmake --build --preset windows-x86 --target previews
	scripts/make-dist build/windows-x86 dist

test: prerequisites
	@scripts/run-tests

prerequisites:
	@scripts/install-prerequisites

clean:
	rm -rf build dist
