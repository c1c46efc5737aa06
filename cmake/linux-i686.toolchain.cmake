# 32-bit x86 Linux, built with the system's g++ (-m32, from g++-multilib) and linked static, so
# that one file runs on any x86 Linux. Where the kernel runs no 32-bit programs, they run under
# qemu-i386-static: scripts/runs-i386 finds out which, once per configure.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# The modules keep the stack aligned only to 4 bytes, as Windows code may: whatever of ours they
# call realigns it where it needs more. 64-bit file offsets: under qemu-i386 the kernel hands out
# the 64-bit directory offsets of a 64-bit process, which the 32-bit readdir refuses (EOVERFLOW).
set(CMAKE_C_FLAGS_INIT "-m32 -mstackrealign -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -mstackrealign -D_FILE_OFFSET_BITS=64")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/runs-i386
                OUTPUT_VARIABLE runs_i386 OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_i386)
if(no_i386)
  find_program(QEMU_I386 qemu-i386-static REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
  message(STATUS "32-bit programs run under ${QEMU_I386}: ${runs_i386}")
endif()
