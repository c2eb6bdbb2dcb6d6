# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's mingw-w64, the -posix
# compilers (their C++ runtime has std::thread and std::mutex). Used both for
# the static Qt that tools/windows-qt builds and, chained by Qt's own
# qt.toolchain.cmake, for the program itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WP_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${WP_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WP_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${WP_MINGW_TRIPLE}-windres)

# Headers, libraries and packages come from the MinGW tree only (and from
# whatever the caller prepends, such as the static Qt); programs run on the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${WP_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
