# Reuse earlier compiles, also from other clone folders (CCACHE_BASEDIR and
# CCACHE_NOHASHDIR are set by the build scripts).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()
