# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads). Libraries are looked
# for only in the MinGW sysroot and in CLIFFHOP_WINDOWS_PREFIX (the cross-built static libraries);
# programs are linked statically, so the executable needs no DLL beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# try_compile projects see only the environment, so the prefix travels through it as well.
if(DEFINED CLIFFHOP_WINDOWS_PREFIX)
  set(ENV{CLIFFHOP_WINDOWS_PREFIX} "${CLIFFHOP_WINDOWS_PREFIX}")
else()
  set(CLIFFHOP_WINDOWS_PREFIX "$ENV{CLIFFHOP_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CLIFFHOP_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
