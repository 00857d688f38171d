# Cross-building the Windows programs on Debian with mingw-w64 (scripts/windows.sh):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The compilers of the "posix" thread model, whose std::thread the batch tool
# runs its batches on; libstdc++, libgcc and winpthread linked statically, so
# that each .exe runs alone and imports only DLLs that every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kestrova_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kestrova_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kestrova_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${kestrova_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${kestrova_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The programs run the tests under Wine (scripts/windows.sh).
find_program(KESTROVA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTROVA_WINE})
# The Release programs go out stripped: their symbols are no use to a user.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
