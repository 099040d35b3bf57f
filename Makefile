# The engine for test farms such as OpenBench, whose client builds a public engine with
# "make -j EXE=NAME [CXX=COMPILER]" in the repository's root and then runs "NAME bench". This builds
# the release engine through CMake, as the README's commands do, and copies it to NAME. Each
# compiler gets a build folder of its own: CMake keeps the compiler a folder was first configured
# with.
#
#   make -j EXE=NAME [CXX=COMPILER] [JOBS=N]
#   make clean

EXE ?= torvane
BUILD_DIR ?= build-make/$(notdir $(firstword $(CXX)))
# "make -j" sets no limit; the compilers run at most one per processor all the same.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all clean

all:
	cmake -S . -B '$(BUILD_DIR)' -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER='$(CXX)' -DTORVANE_TESTS=OFF
	cmake --build '$(BUILD_DIR)' --target torvane --parallel $(JOBS)
	cp '$(BUILD_DIR)/torvane' '$(EXE)'

clean:
	rm -rf build-make
