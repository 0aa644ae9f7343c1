# The Windows build: the game on the Win32 backend with Windows' own sound, and the logic tests.
# The asset folder is made by the Linux build's generator (scripts/windows.sh).

# The Win32 backend; the journal and the window object are shared with the Linux backends.
set(PLATFORM_COMMON_WIN32
  ${CMAKE_SOURCE_DIR}/src/platform/common/frame_clock.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/key_rules.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/gl_window.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/journal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/event_layer.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/journal_recorder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/background_posts.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/gzip_file.cpp)
file(GLOB PLATFORM_WIN32 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/win32/*.cpp)
# The files, the window and the HTTP client every Windows backend shares; the real one adds input, clock
# and events.
set(PLATFORM_WIN32_SHARED
  ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_display.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/win32/win32_files.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/win32/http_post_winhttp.cpp)
# zlib, for the journal sent to a record board: mingw's static library (libz-mingw-w64-dev), so that the
# game still needs no DLL beyond the system's.
find_library(ZARVOLA_MINGW_ZLIB NAMES libz.a z REQUIRED)
add_library(platform_win32 STATIC ${PLATFORM_COMMON_WIN32} ${PLATFORM_WIN32})
target_include_directories(platform_win32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_win32 PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(platform_win32 PUBLIC opengl32 glu32 gdi32 user32 shell32 winmm dinput8 dxguid
  xinput9_1_0 winhttp ${ZARVOLA_MINGW_ZLIB})

# The scripted backend on a hidden WGL window, for the replay and the tests.
file(GLOB PLATFORM_SCRIPTED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/scripted/*.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/scripted/win32/*.cpp)
list(REMOVE_ITEM PLATFORM_SCRIPTED ${CMAKE_SOURCE_DIR}/src/platform/scripted/png_file.cpp)
add_library(platform_scripted STATIC ${PLATFORM_COMMON_WIN32} ${PLATFORM_SCRIPTED} ${PLATFORM_WIN32_SHARED})
target_include_directories(platform_scripted PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_scripted PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(platform_scripted PUBLIC opengl32 glu32 gdi32 user32 shell32 winhttp ${ZARVOLA_MINGW_ZLIB})

add_library(zarvola_platform INTERFACE)
target_link_libraries(zarvola_platform INTERFACE opengl32 glu32 $<TARGET_PROPERTY:ZARVOLA_PLATFORM_BACKEND>)

# Every game folder as on Linux, with Windows' sound in place of the SDL2_mixer one.
file(GLOB ZARVOLA_AUDIO_SOURCES_IN CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/win32/*.cpp)
if(NOT ZARVOLA_AUDIO_SOURCES_IN)
  message(FATAL_ERROR "src/audio/win32/ holds no sound system for Windows")
endif()
set(ZARVOLA_AUDIO_SOURCES_OUT ${CMAKE_SOURCE_DIR}/src/audio/sound_system.cpp)
set(ZARVOLA_AUDIO_LINKS winmm msacm32 ole32)
set(ZARVOLA_GL_LINKS opengl32 glu32)
include(${CMAKE_SOURCE_DIR}/cmake/game_layers.cmake)

# A GUI program: no console window opens beside the game. Its icon (resource 1, which the window class
# loads too) is the desktop icon packed by the Linux build (ZARVOLA_ICON_FILE, set by scripts/windows.sh).
set(ZARVOLA_ICON_FILE "" CACHE FILEPATH "The game's .ico, made by the Linux build's zarvola_windows_icon")
set(ZARVOLA_RESOURCES "")
if(ZARVOLA_ICON_FILE)
  enable_language(RC)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/zarvola.rc.in ${CMAKE_BINARY_DIR}/zarvola.rc @ONLY)
  set(ZARVOLA_RESOURCES ${CMAKE_BINARY_DIR}/zarvola.rc)
endif()
add_executable(zarvola WIN32 src/main.cpp ${ZARVOLA_RESOURCES})
target_compile_options(zarvola PRIVATE ${ZARVOLA_WARNINGS})
zarvola_link_game(zarvola platform_win32)

# Replays a journal on Windows, as zarvola_replay does on Linux: the two must end a journal alike.
add_executable(zarvola_replay src/replay_main.cpp)
target_compile_options(zarvola_replay PRIVATE ${ZARVOLA_WARNINGS})
zarvola_link_game(zarvola_replay platform_scripted)

# The installer, when makensis and the generated assets are at hand.
include(${CMAKE_SOURCE_DIR}/packaging/windows/installer.cmake)

if(ZARVOLA_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
