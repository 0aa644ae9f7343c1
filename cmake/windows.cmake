# The Windows build: the game on the Win32 backend with Windows' own sound, and the logic tests.
# The asset folder is made by the Linux build's generator (scripts/windows.sh).

# Every game folder as on Linux, with Windows' sound in place of the SDL2_mixer one.
set(GAME_DIRS shell assets race scene input audio screens)
set(GAME_SOURCES "")
foreach(dir ${GAME_DIRS})
  file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/src/audio/sound_system.cpp)
file(GLOB WIN32_AUDIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/audio/win32/*.cpp)
if(NOT WIN32_AUDIO_SOURCES)
  message(FATAL_ERROR "src/audio/win32/ holds no sound system for Windows")
endif()
add_library(zarvola_game STATIC ${GAME_SOURCES} ${WIN32_AUDIO_SOURCES})
target_include_directories(zarvola_game PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(zarvola_game PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(zarvola_game PUBLIC opengl32 glu32 winmm msacm32 ole32)

# The Win32 backend; the journal code is shared with the Linux backends.
set(PLATFORM_COMMON_WIN32
  ${CMAKE_SOURCE_DIR}/src/platform/common/journal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/journal_recorder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/common/scaled_surface.cpp)
file(GLOB PLATFORM_WIN32 CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/win32/*.cpp)
add_library(platform_win32 STATIC ${PLATFORM_COMMON_WIN32} ${PLATFORM_WIN32})
target_include_directories(platform_win32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(platform_win32 PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(platform_win32 PUBLIC opengl32 gdi32 user32 shell32 winmm dinput8 dxguid xinput9_1_0)

# A GUI program: no console window opens beside the game.
add_executable(zarvola WIN32 src/main.cpp)
target_compile_options(zarvola PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(zarvola PRIVATE zarvola_game platform_win32)

# The installer, when makensis and the generated assets are at hand.
include(${CMAKE_SOURCE_DIR}/packaging/windows/installer.cmake)

if(ZARVOLA_TESTS)
  enable_testing()
  add_subdirectory(tests/windows)
endif()
