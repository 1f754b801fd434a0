# Shell functions shared by the scripts in tools/ and by .ci/run; sourced,
# never run on its own.

# Lets ccache reuse compiles made in other clone folders of the project
# (cmake/Ccache.cmake). Takes the project's root (default: the current folder).
share_compile_cache() # [root]
{
    export CCACHE_BASEDIR="${1:-$PWD}" CCACHE_NOHASHDIR=1
}

# Runs a command on a virtual display of its own: windows, menus and focus
# need one, and the machine may have none.
on_display()
{
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
