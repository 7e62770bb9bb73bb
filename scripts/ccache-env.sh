# Sourced by the build scripts. Paths relative to the checkout, and the build
# folder left out of the hash, so that a fresh clone elsewhere hits the cache;
# the sloppiness lets ccache cache compilations that use the precompiled header.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
