# The browser build: included by the top CMakeLists when the compiler is emscripten (scripts/web
# configures it). The libraries come from LIGHTER_WEB_PREFIX, built there by scripts/web; the
# sounds and fonts from a native build's generated folder, since the generator cannot run as
# wasm at build time.
set(LIGHTER_NATIVE_GENERATED_DIR "" CACHE PATH "A native build's generated folder (sounds, fonts)")
if(NOT IS_DIRECTORY "${LIGHTER_NATIVE_GENERATED_DIR}/sound")
  message(FATAL_ERROR "LIGHTER_NATIVE_GENERATED_DIR must name a native build's generated folder "
                      "(with sound/ and fonts/): scripts/web makes one")
endif()
# Neither the tests nor the benches run in a browser; the tools run natively.
set(LIGHTER_BUILD_TESTS OFF)
set(LIGHTER_BUILD_BENCH OFF)
set(LIGHTER_BUILD_FUZZ OFF)

# The libraries install only their static targets; the project links the plain names.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Exceptions are caught (every frame and hook is guarded): emscripten turns that off by default.
add_compile_options(-fexceptions)
# Its libc++ has coroutines only in std::experimental, which clang 14 warns it will drop.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# Debian's emscripten finds its JavaScript modules (acorn, for the link's last pass) only through
# NODE_PATH when `node` is not Debian's own; set here so a plain `cmake --build` links too.
set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=$ENV{NODE_PATH}:/usr/share/nodejs")

# The page: build/<dir>/out holds index.html, lighter.js, lighter.wasm and lighter.data.
function(lighter_web_app target)
  set(out "${CMAKE_BINARY_DIR}/out")
  set(page "${CMAKE_SOURCE_DIR}/src/platform/web/page")
  target_link_libraries(${target} PRIVATE lighter_web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${out}" SUFFIX ".js")
  # The files as the app finds them in the browser's file system.
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS LIGHTER_ASSETS_DIR="/assets"
                                                             LIGHTER_GENERATED_DIR="/generated")
  set(gen "${LIGHTER_NATIVE_GENERATED_DIR}")
  set(LIGHTER_WEB_FONTS_DIR "${gen}/fonts" CACHE PATH "The text faces the page carries (scripts/web cuts them down)")
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file *README.md"
    "SHELL:--preload-file ${gen}/sound@/generated/sound"
    "SHELL:--preload-file ${LIGHTER_WEB_FONTS_DIR}@/generated/fonts"
    "SHELL:--pre-js ${page}/pre.js"
    -lidbfs.js
    # One thread, the loop yielding to the browser each frame; memory grows with the rasters.
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    # Without these SDL's audio start stalls the app at its first frame (from a file: the
    # names' '$' would not survive the build tool and the shell).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]")
  # Relinked when the page's script or the preloaded files change.
  file(GLOB_RECURSE preloaded CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${gen}/sound/*" "${LIGHTER_WEB_FONTS_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${page}/pre.js" ${preloaded})
  add_custom_command(OUTPUT "${out}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${page}/index.html" "${out}/index.html"
    DEPENDS "${page}/index.html" COMMENT "Copying the page" VERBATIM)
  add_custom_target(lighter_web_page ALL DEPENDS "${out}/index.html")
endfunction()
