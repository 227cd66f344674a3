# Cross build of pik-calc for 64-bit Windows with Debian's MinGW-w64 compilers.
# The -posix variant: its libstdc++ has std::thread (the -win32 one has none).
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PIK_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${PIK_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "archiver")
set(CMAKE_RANLIB ${PIK_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "ranlib")

# Libraries and headers come from the MinGW sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Statically linked: the executable needs only the DLLs every Windows has
# (no libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside it).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Windows 8.1 (0x0603) is the lowest version the program is built for: GetLocaleInfoEx
# needs Vista, and the console's virtual terminal processing is asked for and used
# only where it is there.
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=0x0603 -DWINVER=0x0603")
