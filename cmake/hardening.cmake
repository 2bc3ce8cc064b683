# The hardening Debian builds its packages with (`dpkg-buildflags` with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all on Debian 12), for korvlink's own code:
# src/CMakeLists.txt calls korvlink_harden(), so it applies to the program, its GTK module and
# the libraries they are made of. Every Linux build gets it, the package's (the preset `tests`)
# and the benchmark's (which so measures what users run); the benchmark's reference programs in
# bench/ keep plain -O2, the yardstick the hardened program is measured against. Sanitizer and
# fuzzing builds go without: their runtimes replace the checks fortify adds, and report what it
# would hide.
#
# None of these flags costs launcher mode its goal (bench/run.sh before and after; the figures
# are in the README), so all are on. bind-now is the one that adds loader work: the loader binds
# every symbol korvlink imports at start-up, not on first call. Linked without what it never
# calls (--gc-sections, src/CMakeLists.txt), korvlink imports 76 symbols, and binding them all
# costs the message path 33 k instructions (callgrind: 187 k -> 220 k; the C reference: 138 k)
# and about 1% of its time.
option(KORVLINK_HARDENING "Build with the hardening flags of Debian's packages" ON)
# Whether this build's program is hardened: the package's lint expects it (tests/package).
if(KORVLINK_HARDENING AND NOT MINGW AND NOT KORVLINK_SANITIZE AND NOT KORVLINK_FUZZ)
  set(KORVLINK_HARDENED ON)
else()
  set(KORVLINK_HARDENED OFF)
endif()

# Sets the flags for the targets of the calling folder and those below it.
macro(korvlink_harden)
  if(KORVLINK_HARDENED)
    # Buffer overflows on the stack end the process instead of returning into the overwritten
    # address (stack protector), and so do the overflows the compiler can see in calls to the C
    # library's string and memory functions (fortify, which needs optimisation: not in Debug).
    # A format string that is not a literal is an error.
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    if(NOT CMAKE_C_FLAGS MATCHES "_FORTIFY_SOURCE" AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
      add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()

    # Once the loader is done, the data it relocated is made read-only (RELRO), with bind-now
    # the table of imported functions too, so a stray write cannot redirect a call.
    add_link_options(-Wl,-z,relro -Wl,-z,now)

    # Position-independent executables, loaded at a random address, come from the compiler:
    # Debian's builds them by default, which is why dpkg-buildflags adds nothing for them on
    # amd64 (the package's lint fails on an executable that is not one). Asking CMake for them
    # would build the static libraries as shared-library code (-fPIC), slower than the
    # executable's own.
  endif()
endmacro()
