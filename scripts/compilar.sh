#!/usr/bin/env bash
# compilar.sh DIR [cmake options...]: configures (once) and builds into DIR.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/lumbra-ccache}
export CCACHE_BASEDIR=$raiz
# A clone in another folder (CI, a second work tree) reuses the cache: paths
# below the tree are made relative and the build folder is not hashed.
export CCACHE_NOHASHDIR=1
# Precompiled headers: the cache may reuse objects built on them.
export CCACHE_SLOPPINESS=pch_defines,time_macros
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$raiz" -B "$dir" -G Ninja \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
elif [ $# -gt 0 ]; then
  # Options given again (./test's) apply to an existing build too.
  cmake "$dir" "$@" >/dev/null
fi
# LUMBRA_JOBS caps the parallel compilations (several work trees building at once).
cmake --build "$dir" -j "${LUMBRA_JOBS:-$(nproc)}"
