# Reuse earlier compiles, also from other clone folders (CCACHE_BASEDIR and
# CCACHE_NOHASHDIR are set by the build scripts).
find_program(CCACHE_PROGRAM ccache)
# The test programs use precompiled headers, which ccache caches only when
# told that the header's macros and time stamps need not be compared.
if(CCACHE_PROGRAM)
    set(launcher "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=pch_defines,time_macros" "${CCACHE_PROGRAM}")
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
