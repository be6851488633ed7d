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

option(KARANLIK_WEB_BROWSER "Build the page (karanlik.html and its files) in this tree" OFF)
set(KARANLIK_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page's files go")

# The page: the desktop front end's renderer, UI, input and sound on WebGL 2 and Web Audio, with
# a loop of its own (web/run_browser.cpp), the content and fonts packed into karanlik.data and
# the saves in IndexedDB.
function(karanlik_web_page)
  set(prefix ${KARANLIK_WEB_PREFIX})
  file(GLOB render_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/render/*.cpp)
  set(icon ${CMAKE_BINARY_DIR}/generated/window_icon_png.cpp)
  add_custom_command(OUTPUT ${icon}
                     COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/app/install/icons/karanlik-128.png
                             -DOUTPUT=${icon} -DSYMBOL=kWindowIconPng
                             -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
                     DEPENDS ${CMAKE_SOURCE_DIR}/app/install/icons/karanlik-128.png
                             ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake VERBATIM)
  add_library(karanlik_render_web STATIC ${render_sources} ${icon})
  # web/gles first: its epoxy/gl.h gives the ES 3 header in place of the desktop loader.
  target_include_directories(karanlik_render_web BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/gles)
  target_include_directories(karanlik_render_web PUBLIC ${prefix}/include ${prefix}/include/SDL2
                             ${prefix}/include/freetype2 ${prefix}/include/harfbuzz
                             ${prefix}/include/fribidi ${prefix}/include/libpng16)
  target_compile_options(karanlik_render_web PUBLIC -sUSE_SDL=0)
  target_link_libraries(karanlik_render_web PUBLIC karanlik_engine)
  # The text cache's fontconfig handle stays in its header, unused where fontconfig is absent.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/render/text_cache.cpp PROPERTIES
                              COMPILE_OPTIONS -Wno-unused-private-field)
  # Its files, like the desktop's, are compiled one by one: their file-scope names repeat.
  set_target_properties(karanlik_render_web PROPERTIES UNITY_BUILD OFF)

  # Debian's fonts for the seven languages: DejaVu Sans, and Noto for Devanagari and Arabic.
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  foreach(font truetype/dejavu/DejaVuSans.ttf truetype/noto/NotoSansDevanagari-Regular.ttf
               truetype/noto/NotoSansArabic-Regular.ttf)
    if(NOT EXISTS /usr/share/fonts/${font})
      message(FATAL_ERROR "/usr/share/fonts/${font} missing (scripts/web.sh installs the fonts)")
    endif()
    file(COPY /usr/share/fonts/${font} DESTINATION ${fonts})
  endforeach()

  add_executable(karanlik_page ${CMAKE_SOURCE_DIR}/web/main_browser.cpp
                 ${CMAKE_SOURCE_DIR}/web/run_browser.cpp ${CMAKE_SOURCE_DIR}/web/browser_store.cpp)
  target_link_libraries(karanlik_page PRIVATE karanlik_app karanlik_render_web
                        ${prefix}/lib/libSDL2_ttf.a ${prefix}/lib/libharfbuzz.a
                        ${prefix}/lib/libfreetype.a ${prefix}/lib/libfribidi.a
                        ${prefix}/lib/libpng16.a ${prefix}/lib/libz.a ${prefix}/lib/libSDL2.a)
  set(shell ${CMAKE_SOURCE_DIR}/web/shell.html)
  target_link_options(karanlik_page PRIVATE -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2
                      -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -sALLOW_MEMORY_GROWTH=1
                      -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=callMain -lidbfs.js -lopenal
                      # emscripten 3.1.6 breaks calling its HTML minifier; the page is small.
                      -sMINIFY_HTML=0 --shell-file ${shell}
                      "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
                      "SHELL:--preload-file ${fonts}@/fonts")
  set_target_properties(karanlik_page PROPERTIES OUTPUT_NAME karanlik SUFFIX .html
                        RUNTIME_OUTPUT_DIRECTORY ${KARANLIK_WEB_PAGE_DIR}
                        LINK_DEPENDS "${shell}")
  # The page's tree builds only the page; the node program is the node tree's.
  set_target_properties(karanlik PROPERTIES EXCLUDE_FROM_ALL ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node-program)
endfunction()

# The node build: the runner, checker and headless game on WebAssembly, reading and writing the
# real file system (content/, the save store, the play scripts) through node.
function(karanlik_web_targets)
  target_sources(karanlik_engine PRIVATE ${CMAKE_SOURCE_DIR}/web/charconv.cpp)
  target_link_options(karanlik PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
                      -sEXIT_RUNTIME=1)
  if(KARANLIK_WEB_BROWSER)
    karanlik_web_page()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL karanlik_web_targets)
