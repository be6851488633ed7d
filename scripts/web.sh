#!/usr/bin/env bash
# The WebAssembly build. Installs Debian's emscripten when it is missing, fetches the source
# packages of the libraries the game links (pinned to the versions the native build uses) from
# the archive this machine's apt already names, builds them once per build folder into
# build/web/prefix, then builds the game for node (build/web/node/karanlik.js) and the page
# (build/web/browser/karanlik.html with its .js, .wasm and .data) and serves build/web/ on a
# local port. --build-only stops after the build. Each library's build time is
# printed the first time it is built; its log is build/web/NAME.log.
#   scripts/web.sh [--build-only] [--port N]
#   JOBS=N: the build's parallelism (default 6); KARANLIK_WEB_BROWSER=0: only what node needs
#   The node build's play scripts beside the native ones: cmake --preset debug
#   -DKARANLIK_WEB_TESTS=ON, then ctest --preset debug -R '^web\.'
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
serve=1
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    --port=*) port=${1#*=} ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
jobs=${JOBS:-6}
web=$root/build/web
prefix=$web/prefix
srcdir=$web/src
aptdir=$web/apt
stamps=$prefix/built
mkdir -p "$prefix/lib" "$prefix/include" "$srcdir" "$stamps"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then sudo "$@"
  else echo "error: needs root: $*" >&2; exit 1
  fi
}

# --- the toolchain -------------------------------------------------------------------------
need=()
command -v em++ >/dev/null 2>&1 || need+=(emscripten)
command -v node >/dev/null 2>&1 || need+=(nodejs)
command -v dpkg-source >/dev/null 2>&1 || need+=(dpkg-dev)
command -v tclsh >/dev/null 2>&1 || need+=(tcl)
# The page's fonts: DejaVu Sans, and Noto for the scripts it lacks (Devanagari, Arabic).
if [ "${KARANLIK_WEB_BROWSER:-1}" -eq 1 ]; then
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need+=(fonts-dejavu-core)
  [ -f /usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf ] || need+=(fonts-noto-core)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

# emscripten runs its JavaScript tools with the node on PATH, which need not be Debian's and then
# does not look where Debian keeps their modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- Debian sources, through a private apt state ---------------------------------------------
# The deb-src list is made from the machine's own deb entries for its release (third-party
# repositories carry no sources), and apt reads only it: the machine's configuration is untouched.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
write_source_list() {
  mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # One-line form: deb [options] URI suite components...
      awk '$1 == "deb" { $1 = "deb-src"; print }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk '
        function flush(   n, m, i, j, uris, suites, opt) {
          if (types ~ /(^| )deb( |$)/ && enabled != "no" && uri != "") {
            n = split(uri, uris, " "); m = split(suite, suites, " ")
            opt = key != "" ? "[signed-by=" key "] " : ""
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
              print "deb-src " opt uris[i] " " suites[j] " " comps
          }
          types = uri = suite = comps = key = enabled = ""
        }
        /^#/ { next }
        /^[ \t]*$/ { flush(); next }
        { k = tolower($1); sub(/:$/, "", k); $1 = ""; sub(/^ +/, "") }
        k == "types" { types = $0 } k == "uris" { uri = $0 } k == "suites" { suite = $0 }
        k == "components" { comps = $0 } k == "signed-by" { key = $0 } k == "enabled" { enabled = tolower($0) }
        END { flush() }' "$f"
    done
  } | awk -v rel="$codename" '{
        # The suite is the first word after the URI (options in brackets come first).
        i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if (rel == "" || index($(i + 1), rel) == 1) print }' >"$aptdir/sources.list.new"
  if ! [ -s "$aptdir/sources.list.new" ]; then
    echo "error: no Debian archive for '$codename' in the machine's apt sources" >&2
    exit 1
  fi
  mv "$aptdir/sources.list.new" "$aptdir/sources.list"
}
apt_private() {
  local opts=(-o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts=-
              -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache"
              -o Dir::Etc::Preferences=- -o Dir::Etc::PreferencesParts=-)
  [ "$(id -u)" -ne 0 ] || opts+=(-o APT::Sandbox::User=root)
  apt-get "${opts[@]}" "$@"
}
apt_ready=0
apt_update() {
  [ "$apt_ready" -eq 0 ] || return 0
  write_source_list
  apt_private update -qq
  apt_ready=1
}

apt_opts() {
  printf '%s\n' -o Dir::Etc::SourceList="$aptdir/sources.list" -o Dir::Etc::SourceParts=- \
    -o Dir::State::Lists="$aptdir/lists" -o Dir::Cache="$aptdir/cache"
}
# The archive keeps only a suite's latest revision: when the installed one has gone, the newest
# revision of the same upstream release stands in (the same code but for Debian's later fixes).
pick_version() {  # pick_version SOURCE INSTALLED_VERSION
  local name=$1 want=$2 upstream best="" v
  upstream=${want#*:}; upstream=${upstream%-*}
  while read -r v; do
    [ "$v" = "$want" ] && { echo "$v"; return; }
    local up=${v#*:}; up=${up%-*}
    [ "$up" = "$upstream" ] || continue
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done < <(mapfile -t o < <(apt_opts); apt-cache "${o[@]}" showsrc "$name" 2>/dev/null |
           awk -v n="$name" '/^Package:/ { p = $2 } /^Version:/ && p == n { print $2 }')
  [ -n "$best" ] || { echo "error: the archive has no $name $upstream (installed: $want)" >&2; return 1; }
  echo "note: $name $want is no longer in the archive; building $best" >&2
  echo "$best"
}

# fetch SOURCE_PACKAGE INSTALLED_DEV_PACKAGE: unpacks the source at the version the installed
# development package was built from; prints the folder.
fetch() {
  local name=$1 dev=$2 installed version dir
  installed=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null) || {
    echo "error: $dev is not installed (scripts/deps.sh installs it); its version pins $name" >&2
    exit 1
  }
  dir=$srcdir/$name-${installed#*:}  # no epoch: a colon trips make
  if ! [ -f "$dir/.unpacked" ]; then
    apt_update
    version=$(pick_version "$name" "$installed") || exit 1
    rm -rf "$dir" && mkdir -p "$dir/dl"
    (cd "$dir/dl" && apt_private source --download-only -qq "$name=$version" >&2)
    dpkg-source --no-check -x "$dir"/dl/*.dsc "$dir/tree" >&2
    echo "$version" >"$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# --- the libraries, each built once per build folder -----------------------------------------
timings=()
built_once() {  # built_once NAME FUNCTION: runs FUNCTION unless NAME is already in the prefix
  local name=$1 start=$SECONDS
  [ -f "$stamps/$name" ] && return 0
  echo "== building $name for WebAssembly"
  "$2" >"$web/$name.log" 2>&1 || { echo "error: $name failed; see $web/$name.log" >&2; tail -20 "$web/$name.log" >&2; exit 1; }
  touch "$stamps/$name"
  timings+=("$name $((SECONDS - start)) s")
}
lib_cflags="-O2"

build_sqlite3() {
  local src; src=$(fetch sqlite3 libsqlite3-dev)
  # The single-file amalgamation is generated by the source tree's own tools, natively; only it
  # is compiled for WebAssembly. No threads in the browser; no extensions to load there.
  (cd "$src" && { [ -f Makefile ] || ./configure --disable-tcl >/dev/null; } && make -j"$jobs" sqlite3.c sqlite3.h)
  emcc $lib_cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_USE_URI=1 \
    -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_LIKE_DOESNT_MATCH_BLOBS \
    -DSQLITE_MAX_SCHEMA_RETRY=25 -c "$src/sqlite3.c" -o "$web/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$web/sqlite3.o"
  cp "$src/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$src/sqlite3.h" "$prefix/include/"
}

# cmake_lib NAME SOURCE [cmake options...]: configures, builds and installs a CMake project
cmake_lib() {
  local name=$1 src=$2; shift 2
  emcmake cmake -S "$src" -B "$web/lib-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$web/lib-$name" -j"$jobs"
  cmake --install "$web/lib-$name"
}

build_recast() {
  local src; src=$(fetch recastnavigation librecast-dev)
  # Only the three libraries the game links; no demo, tests, tile cache or debug drawing.
  emcmake cmake -S "$src" -B "$web/lib-recast" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
  cmake --build "$web/lib-recast" -j"$jobs" --target Recast Detour DetourCrowd
  mkdir -p "$prefix/include/recastnavigation"
  local part
  for part in Recast Detour DetourCrowd; do
    cp "$src/$part"/Include/*.h "$prefix/include/recastnavigation/"
    find "$web/lib-recast/$part" -name "lib$part*.a" -exec cp {} "$prefix/lib/lib$part.a" \;
  done
}

# --- what only the browser front end links ------------------------------------------------------
build_zlib() {
  local src; src=$(fetch zlib zlib1g-dev)
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" &&
   emmake make -j"$jobs" libz.a && emmake make install-libs)
  # The headers only: zlib's install-libs installs no headers, install-headers expects man pages.
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_libpng() {
  local src; src=$(fetch libpng1.6 libpng-dev)
  emcmake cmake -S "$src" -B "$web/lib-png" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DZLIB_ROOT="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
    -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  cmake --build "$web/lib-png" -j"$jobs" --target png_static
  cp "$web/lib-png/libpng16.a" "$prefix/lib/" && ln -sf libpng16.a "$prefix/lib/libpng.a"
  mkdir -p "$prefix/include/libpng16"
  cp "$src/png.h" "$src/pngconf.h" "$web/lib-png/pnglibconf.h" "$prefix/include/libpng16/"
  cp "$src/png.h" "$src/pngconf.h" "$web/lib-png/pnglibconf.h" "$prefix/include/"
}

build_freetype() {
  local src; src=$(fetch freetype libfreetype-dev)
  # TrueType fonts from files. zlib is the prefix's: without it FreeType compiles in its own
  # copy, whose symbols then clash with the real one at link time.
  cmake_lib freetype "$src" -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
  local src; src=$(fetch harfbuzz libharfbuzz-dev)
  # The library is one amalgamated source file; with FreeType for SDL_ttf's shaping.
  em++ $lib_cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 \
    -I"$prefix/include/freetype2" -c "$src/src/harfbuzz.cc" -o "$web/harfbuzz.o"
  emar rcs "$prefix/lib/libharfbuzz.a" "$web/harfbuzz.o"
  mkdir -p "$prefix/include/harfbuzz"
  local h
  for h in "$src"/src/hb.h "$src"/src/hb-*.h; do
    case $h in *-impl.h|*-private.h) continue ;; esac
    cp "$h" "$prefix/include/harfbuzz/"
  done
}

build_fribidi() {
  local src; src=$(fetch fribidi libfribidi-dev)
  # The library alone; its tables ship generated with the source. Its config.sub predates wasm32:
  # a 32-bit host stands in, so configure cross-compiles instead of running what it built.
  (cd "$src" && emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared --enable-static \
     --disable-docs && emmake make -C lib -j"$jobs" &&
   emmake make -C lib install)
}

build_sdl2() {
  local src; src=$(fetch libsdl2 libsdl2-dev)
  cmake_lib sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

build_sdl2_ttf() {
  local src; src=$(fetch libsdl2-ttf libsdl2-ttf-dev)
  # One source file: compiled here against the prefix's SDL2, FreeType and HarfBuzz.
  emcc $lib_cflags -DTTF_USE_HARFBUZZ=1 -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
    -I"$prefix/include/harfbuzz" -c "$src/SDL_ttf.c" -o "$web/SDL_ttf.o"
  emar rcs "$prefix/lib/libSDL2_ttf.a" "$web/SDL_ttf.o"
  cp "$src/SDL_ttf.h" "$prefix/include/SDL2/"
}

# The header-only libraries are the installed development packages' own, staged into the prefix
# (their CMake files find headers relative to themselves), so no host include folder is searched.
stage_headers() {
  local pkg
  mkdir -p "$prefix/share/cmake"
  for pkg in nlohmann_json glm CLI11; do
    [ -d "/usr/share/cmake/$pkg" ] || { echo "error: /usr/share/cmake/$pkg missing (scripts/deps.sh)" >&2; return 1; }
    rm -rf "${prefix:?}/share/cmake/$pkg" && cp -r "/usr/share/cmake/$pkg" "$prefix/share/cmake/"
  done
  cp -r /usr/include/nlohmann /usr/include/glm /usr/include/CLI "$prefix/include/"
  # glm's version file turns away a 32-bit build; headers fit any pointer size.
  sed -i 's/if(NOT CMAKE_SIZEOF_VOID_P STREQUAL "8")/if(FALSE)/' "$prefix"/share/cmake/*/*Version.cmake
}

built_once headers stage_headers
built_once sqlite3 build_sqlite3
built_once recast build_recast
if [ "${KARANLIK_WEB_BROWSER:-1}" -eq 1 ]; then
  built_once zlib build_zlib
  built_once libpng build_libpng
  built_once freetype build_freetype
  built_once harfbuzz build_harfbuzz
  built_once fribidi build_fribidi
  built_once sdl2 build_sdl2
  built_once sdl2_ttf build_sdl2_ttf
  # The browser's libraries, tried together under node before anything is built on them.
  font=$(find /usr/share/fonts -name DejaVuSans.ttf -print -quit 2>/dev/null)
  [ -n "$font" ] || { echo "error: DejaVuSans.ttf missing (scripts/deps.sh installs it)" >&2; exit 1; }
  if ! [ -f "$web/libs_check.js" ] || [ "$root/web/libs_check.cpp" -nt "$web/libs_check.js" ] ||
     [ -n "$(find "$prefix/lib" -newer "$web/libs_check.js" -name '*.a' -print -quit)" ]; then
    em++ -O1 -std=c++20 -Wall -Wextra "$root/web/libs_check.cpp" -o "$web/libs_check.js" \
      -I"$prefix/include" -I"$prefix/include/SDL2" -I"$prefix/include/fribidi" \
      -I"$prefix/include/harfbuzz" -L"$prefix/lib" -lSDL2_ttf -lharfbuzz -lfreetype -lfribidi \
      -lpng16 -lz -lSDL2 -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  fi
  node --no-experimental-fetch "$web/libs_check.js" "$font" >"$web/libs_check.log" 2>&1 ||
    { cat "$web/libs_check.log" >&2; echo "error: the browser's libraries do not work together" >&2; exit 1; }
fi
[ ${#timings[@]} -eq 0 ] || printf 'built %s\n' "${timings[@]}"

# --- the game ----------------------------------------------------------------------------------
start=$SECONDS
emcmake cmake -S "$root" -B "$web/node" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKARANLIK_WEB_PREFIX="$prefix" >"$web/node-configure.log" 2>&1 ||
  { tail -30 "$web/node-configure.log" >&2; exit 1; }
cmake --build "$web/node" -j"$jobs"
echo "built the node build in $((SECONDS - start)) s: node --no-experimental-fetch build/web/node/karanlik.js run SCRIPT.play"

# --- the page ------------------------------------------------------------------------------------
if [ "${KARANLIK_WEB_BROWSER:-1}" -eq 1 ]; then
  start=$SECONDS
  emcmake cmake -S "$root" -B "$web/browser-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKARANLIK_WEB_PREFIX="$prefix" -DKARANLIK_WEB_BROWSER=ON -DKARANLIK_WEB_PAGE_DIR="$web/browser" \
    >"$web/browser-configure.log" 2>&1 || { tail -30 "$web/browser-configure.log" >&2; exit 1; }
  cmake --build "$web/browser-build" -j"$jobs"
  echo "built the page in $((SECONDS - start)) s: build/web/browser/karanlik.html"
fi

[ "$serve" -eq 1 ] || exit 0
echo "Serving build/web/ at http://localhost:$port/ (Ctrl-C stops); the game: http://localhost:$port/browser/karanlik.html"
cd "$web" && exec python3 -m http.server "$port" --bind 127.0.0.1
