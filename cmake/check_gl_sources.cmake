# Run by ctest: GL is called only in render/ and in the platform files that make the window's context. No
# other source under SOURCE_DIR/src includes a GL, GLES, EGL or SDL GL header or calls a gl... function
# (comments are left out of the search). The context makers: the SDL and Win32 displays, the browser's
# canvas, and the scripted displays with the scripted backend's read-back of the picture.
cmake_policy(SET CMP0057 NEW)
set(context_makers
  platform/common/sdl_display.cpp
  platform/win32/win32_display.cpp
  platform/web/web_platform.cpp
  platform/scripted/scripted_pixels.cpp
  platform/scripted/sdl/scripted_display.cpp
  platform/scripted/win32/scripted_display.cpp
  platform/scripted/web/scripted_display.cpp
  platform/scripted/headless/scripted_display.cpp)
set(failures "")
set(found 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
foreach(source ${sources})
  if(source MATCHES "^render/" OR source IN_LIST context_makers)
    continue()
  endif()
  math(EXPR found "${found} + 1")
  file(READ ${SOURCE_DIR}/src/${source} text)
  string(REGEX REPLACE "//[^\n]*" "" code "${text}")
  if(code MATCHES "#[ \t]*include[ \t]*[<\"](GL/|GLES[23]?/|EGL/|KHR/|SDL_opengl|SDL2/SDL_opengl)")
    string(APPEND failures "${source} includes a GL header: draw through render/render.h\n")
  endif()
  if(code MATCHES "(^|[^A-Za-z0-9_])(gl[A-Z][A-Za-z0-9]*)[ \t]*\\(")
    string(APPEND failures "${source} calls GL (${CMAKE_MATCH_2}): draw through render/render.h\n")
  endif()
endforeach()
if(found EQUAL 0)
  string(APPEND failures "no sources found under ${SOURCE_DIR}/src\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${found} sources outside render/ and the context makers call no GL")
