# The WebAssembly build (emscripten), configured by scripts/web.sh with the libraries it built
# from Debian's sources in build/web/prefix. Included by the top-level file only under
# emscripten; the native builds never read it.
set(KARANLIK_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web/prefix" CACHE PATH
    "Where scripts/web.sh installed the WebAssembly builds of the libraries")
list(PREPEND CMAKE_FIND_ROOT_PATH "${KARANLIK_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH /)

# emscripten 3.1.6 has only <experimental/coroutine> (engine/core/coroutine.h), and its clang
# warns at every coroutine that those names will go.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The scene loader and the command line report bad input by exception; the default build would
# abort at the first throw instead of catching it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ lacks the floating-point <charconv> overloads; web/charconv.h gives them.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/charconv.h>")
# ... and std::bit_cast, which web/bit_cast.h gives.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/web/bit_cast.h>")

# No fontconfig, libsndfile or libepoxy in the browser; the headless game first.
set(KARANLIK_WINDOW OFF CACHE BOOL "" FORCE)
set(KARANLIK_TESTS OFF CACHE BOOL "" FORCE)
set(KARANLIK_BENCH OFF CACHE BOOL "" FORCE)
set(KARANLIK_FUZZ OFF CACHE BOOL "" FORCE)

# The node build: the runner, checker and headless game on WebAssembly, reading and writing the
# real file system (content/, the save store, the play scripts) through node.
function(karanlik_web_targets)
  target_sources(karanlik_engine PRIVATE ${CMAKE_SOURCE_DIR}/web/charconv.cpp)
  target_link_options(karanlik PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sEXIT_RUNTIME=1)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL karanlik_web_targets)
