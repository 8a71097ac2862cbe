# Cross-compiling the Windows program on Debian with MinGW-w64 (package
# g++-mingw-w64-x86-64). The posix thread model is preferred; the win32 one
# works as well.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KIV_MINGW_PREFIX x86_64-w64-mingw32)
find_program(KIV_MINGW_CXX NAMES ${KIV_MINGW_PREFIX}-g++-posix ${KIV_MINGW_PREFIX}-g++-win32
                                 ${KIV_MINGW_PREFIX}-g++ REQUIRED)
find_program(KIV_MINGW_CC NAMES ${KIV_MINGW_PREFIX}-gcc-posix ${KIV_MINGW_PREFIX}-gcc-win32
                                ${KIV_MINGW_PREFIX}-gcc)
find_program(KIV_MINGW_WINDRES NAMES ${KIV_MINGW_PREFIX}-windres REQUIRED)
set(CMAKE_CXX_COMPILER ${KIV_MINGW_CXX})
if(KIV_MINGW_CC)
  set(CMAKE_C_COMPILER ${KIV_MINGW_CC})
endif()
set(CMAKE_RC_COMPILER ${KIV_MINGW_WINDRES})

# Libraries and headers come from the MinGW sysroot only; programs (windres,
# wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KIV_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run under Wine when it is there.
find_program(KIV_WINE NAMES wine wine64)
if(KIV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KIV_WINE})
endif()

# Every program of the cross build runs on a machine (or under Wine) that has
# no MinGW runtime DLLs: link the runtime statically. Each function and datum
# in a section of its own lets the linker drop what nothing calls, of our code
# and of the static runtime alike, which keeps kiv.exe under 2 MiB.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")
