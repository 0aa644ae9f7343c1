# The browser build (emcmake, Emscripten): the game on WebGL through the GLES 2 back end, the page's
# events, files and Web Audio in place of SDL. Emscripten's ports are never used (they download); the
# page is web/ (scripts/web.sh assembles the site).

# The window, input, clock and files of a web page; the journal, its event layer and the window object
# are the desktop's.
# Exceptions caught as on the desktop: the decoders turn a failed allocation into a result.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(PLATFORM_COMMON_WEB
  ${CMAKE_SOURCE_DIR}/src/platform/common/frame_clock.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/gl_window.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/journal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/event_layer.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/journal_recorder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/key_rules.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/keyboard_map.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/posix_links.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/whole_file.cpp)
file(GLOB PLATFORM_WEB CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_library(platform_web STATIC ${PLATFORM_COMMON_WEB} ${PLATFORM_WEB})
target_include_directories(platform_web PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_web PRIVATE ${ZARVOLA_WARNINGS})

add_library(zarvola_platform INTERFACE)
target_link_libraries(zarvola_platform INTERFACE $<TARGET_PROPERTY:ZARVOLA_PLATFORM_BACKEND>)

# WebGL is OpenGL ES 2 and Emscripten's emulation of GL 1.x lacks display lists and texgen: only the
# GLES 2 back end is built.
set(ZARVOLA_RENDERERS gles2)
set(ZARVOLA_WITHOUT_GL1 ON)
set(ZARVOLA_GL_LINKS "")
# Every game folder as on Linux, with the page's sound (the Windows mixer and WAV reader are plain C++).
file(GLOB ZARVOLA_AUDIO_SOURCES_IN CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/web/*.cpp)
list(APPEND ZARVOLA_AUDIO_SOURCES_IN ${CMAKE_SOURCE_DIR}/src/audio/win32/voice_mixer.cpp
  ${CMAKE_SOURCE_DIR}/src/audio/win32/mixer_sound_system.cpp
  ${CMAKE_SOURCE_DIR}/src/audio/win32/wav_reader.cpp ${CMAKE_SOURCE_DIR}/src/audio/win32/mp3_frames.cpp)
set(ZARVOLA_AUDIO_SOURCES_OUT ${CMAKE_SOURCE_DIR}/src/audio/sound_system.cpp)
set(ZARVOLA_AUDIO_LINKS "")
include(${CMAKE_SOURCE_DIR}/cmake/game_layers.cmake)

# The page's program: zarvola.js and zarvola.wasm. The asset folder comes as a data file made by
# scripts/web.sh (file_packager), loaded by the page before the program starts.
add_executable(zarvola src/web_main.cpp)
target_compile_options(zarvola PRIVATE ${ZARVOLA_WARNINGS})
zarvola_link_game(zarvola platform_web)
target_link_options(zarvola PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,UTF8ToString,ccall]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1)

# The scripted backend in a browser: a journal in place of the page's events, WebGL on the page's canvas
# (none under Node, where only the logic runs). Watching a race from a record board plays on it, and so do
# the browser tests' replay tool and logic tests.
# A played journal is never sent to a record board: no HTTP client, no compression (the headless replay's
# no_posts.cpp, and web/no_gzip.cpp).
file(GLOB SCRIPTED_WEB CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/scripted/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/scripted/web/*.cpp)
list(REMOVE_ITEM SCRIPTED_WEB ${CMAKE_SOURCE_DIR}/src/platform/scripted/png_file.cpp)
list(APPEND SCRIPTED_WEB ${CMAKE_SOURCE_DIR}/src/platform/scripted/headless/no_posts.cpp)
file(GLOB SCRIPTED_COMMON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/common/*.cpp)
list(FILTER SCRIPTED_COMMON EXCLUDE REGEX "(sdl_display|http_post_curl|background_posts|gzip_file)\\.cpp$")
add_library(platform_scripted_web STATIC ${SCRIPTED_COMMON} ${SCRIPTED_WEB})
target_include_directories(platform_scripted_web PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_scripted_web PRIVATE ${ZARVOLA_WARNINGS})

# The page's viewer of a board's race (index.html?watch=ID): zarvola-watch.js and zarvola-watch.wasm, over
# the same asset data file as the game.
add_executable(zarvola-watch src/watch_main.cpp)
target_compile_options(zarvola-watch PRIVATE ${ZARVOLA_WARNINGS})
zarvola_link_game(zarvola-watch platform_scripted_web)
target_link_options(zarvola-watch PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV,UTF8ToString,ccall]
  -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1)

# The generator's grass and road pictures, made in the page by a Worker while the program downloads
# (zarvola-ground.js, its program inlined: one file whatever its published name).
add_executable(zarvola_ground generator/web/ground_worker.cpp generator/image.cpp generator/town_textures.cpp
  generator/town_layout.cpp)
target_include_directories(zarvola_ground PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/generator)
target_compile_options(zarvola_ground PRIVATE ${ZARVOLA_WARNINGS})
target_link_options(zarvola_ground PRIVATE -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1
  -sEXIT_RUNTIME=1)
set_target_properties(zarvola_ground PROPERTIES OUTPUT_NAME zarvola-ground)

# ---- The browser tests (tests/web/), when the tests are built. ----
if(ZARVOLA_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/web/CMakeLists.txt)
  enable_testing()
  add_subdirectory(tests/web)
endif()
