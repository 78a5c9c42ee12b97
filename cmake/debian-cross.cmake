# Cross-compiling with Debian's cross toolchains and multi-arch packages:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/debian-cross.cmake -DTAVRIN_CROSS_ARCH=arm64|armhf ...
# The target's libraries come from the :arm64 or :armhf development packages (installed beside
# the machine's own under /usr/lib/<triplet>); tests run under qemu-user.
set(TAVRIN_CROSS_ARCH "" CACHE STRING "Debian architecture to build for: arm64 or armhf")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVRIN_CROSS_ARCH)
if(TAVRIN_CROSS_ARCH STREQUAL "arm64")
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(triplet aarch64-linux-gnu)
  set(emulator qemu-aarch64)
elseif(TAVRIN_CROSS_ARCH STREQUAL "armhf")
  set(CMAKE_SYSTEM_PROCESSOR arm)
  set(triplet arm-linux-gnueabihf)
  set(emulator qemu-arm)
else()
  message(FATAL_ERROR "TAVRIN_CROSS_ARCH must be arm64 or armhf, not '${TAVRIN_CROSS_ARCH}'")
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triplet}-gcc)
set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
# The multi-arch C library of the :ARCH packages (not the cross toolchain's copy) serves
# the programs, so the emulator needs no -L.
set(CMAKE_CROSSCOMPILING_EMULATOR ${emulator})
# Headers and libraries of the target only; programs (cmake, pkg-config, ninja) of the machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${triplet}/pkgconfig:/usr/share/pkgconfig)
