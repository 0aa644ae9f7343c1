# The game, one static library per folder (game_<folder>), in layer order from the bottom. Each compiles against an
# include view (layer_views/<folder>/) that holds links to its own folder and to the folders below it,
# and nothing else, so an include that goes up the layers fails to compile. Shared by the Linux and the
# Windows build, which differ only in the sound system's sources (ZARVOLA_AUDIO_SOURCES_OUT, left out,
# and ZARVOLA_AUDIO_SOURCES_IN, taken in), its library (ZARVOLA_AUDIO_LINKS) and GL's libraries
# (ZARVOLA_GL_LINKS).
#
# A folder may be kept from single headers of the folders below it (HIDE): a view of its own,
# layer_views/<folder>_hidden/, ahead of everything on its include path, holds a header of that name that
# stops the compile with a message. screens/ reads the frame's Controls, never a key: input/key_codes.h
# (and with it input_devices.h and bindings.h) is hidden from it.
#
# Only render/ sees GL's headers: every folder above it also has layer_views/no_gl/ on its include path,
# whose GL, GLU, GLES and EGL headers stop the compile with a message, ahead of the system's own.
set(ZARVOLA_GAME_LIBRARIES "")
set(ZARVOLA_NO_GL_VIEW ${CMAKE_BINARY_DIR}/layer_views/no_gl)
foreach(header GL/gl.h GL/glu.h GL/glext.h GL/glx.h GL/wglext.h GLES/gl.h GLES2/gl2.h GLES2/gl2ext.h GLES3/gl3.h
               EGL/egl.h SDL_opengl.h SDL_opengles2.h SDL2/SDL_opengl.h SDL2/SDL_opengles2.h)
  file(CONFIGURE OUTPUT ${ZARVOLA_NO_GL_VIEW}/${header}
       CONTENT "#error \"${header}: only render/ calls GL; draw through render/render.h\"\n")
endforeach()

# The drawing back ends, folders of src/render/: gl1 (the fixed-function GL 1.x pipeline), which draws
# unless the player picks another, and the others the build lists in ZARVOLA_RENDERERS (gles2, GLSL ES
# 1.00 on an ES 2 context, where the system has its headers). A build that sets ZARVOLA_WITHOUT_GL1 (the
# browser's, where GL 1.x does not exist) has only the listed ones; the first of them draws.
set(ZARVOLA_RENDER_BACKEND "")
set(ZARVOLA_BUILT_RENDERERS ${ZARVOLA_RENDERERS})
if(NOT ZARVOLA_WITHOUT_GL1)
  list(PREPEND ZARVOLA_BUILT_RENDERERS gl1)
endif()
foreach(renderer ${ZARVOLA_BUILT_RENDERERS})
  file(GLOB backend CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/${renderer}/*.cpp)
  if(NOT backend)
    message(FATAL_ERROR "src/render/${renderer}/ holds no render back end")
  endif()
  list(APPEND ZARVOLA_RENDER_BACKEND ${backend})
endforeach()
# The null back end draws nothing and calls no GL: every build has it, for replays without a display.
file(GLOB backend CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/null/*.cpp)
list(APPEND ZARVOLA_RENDER_BACKEND ${backend})

function(zarvola_layer folder)
  cmake_parse_arguments(LAYER "SEES_GL" "" "BELOW;LINKS;WITHOUT;WITH;HIDE" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/layer_views/${folder})
  file(MAKE_DIRECTORY ${view})
  file(GLOB stale LIST_DIRECTORIES true ${view}/*)
  foreach(link ${stale})
    file(REMOVE ${link})  # links only: the folders they point at are left alone
  endforeach()
  foreach(visible ${folder} platform ${LAYER_BELOW})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${visible} ${view}/${visible} SYMBOLIC)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
  if(LAYER_WITHOUT)
    list(REMOVE_ITEM sources ${LAYER_WITHOUT})
  endif()
  list(APPEND sources ${LAYER_WITH})
  add_library(game_${folder} STATIC ${sources})
  target_include_directories(game_${folder} PRIVATE ${view})
  if(LAYER_HIDE)
    set(hidden ${CMAKE_BINARY_DIR}/layer_views/${folder}_hidden)
    file(REMOVE_RECURSE ${hidden})
    foreach(header ${LAYER_HIDE})
      file(CONFIGURE OUTPUT ${hidden}/${header}
           CONTENT "#error \"${header}: ${folder}/ reads the frame's Controls (input/controls.h), never a key\"\n")
    endforeach()
    target_include_directories(game_${folder} BEFORE PRIVATE ${hidden})
  endif()
  if(NOT LAYER_SEES_GL)
    target_include_directories(game_${folder} PRIVATE ${ZARVOLA_NO_GL_VIEW})
  endif()
  target_compile_options(game_${folder} PRIVATE ${ZARVOLA_WARNINGS})
  set(deps zarvola_platform)
  foreach(below ${LAYER_BELOW})
    list(APPEND deps game_${below})
  endforeach()
  target_link_libraries(game_${folder} PUBLIC ${deps} ${LAYER_LINKS})
  set(ZARVOLA_GAME_LIBRARIES ${ZARVOLA_GAME_LIBRARIES} game_${folder} PARENT_SCOPE)
endfunction()

zarvola_layer(render SEES_GL LINKS ${ZARVOLA_GL_LINKS} WITH ${ZARVOLA_RENDER_BACKEND})
foreach(renderer ${ZARVOLA_RENDERERS})
  string(TOUPPER ${renderer} name)
  target_compile_definitions(game_render PRIVATE ZARVOLA_RENDER_${name})
endforeach()
if(ZARVOLA_WITHOUT_GL1)
  target_compile_definitions(game_render PRIVATE ZARVOLA_RENDER_NO_GL1)
endif()
zarvola_layer(input BELOW render)
zarvola_layer(assets BELOW render)
zarvola_layer(audio BELOW render LINKS ${ZARVOLA_AUDIO_LINKS} WITHOUT ${ZARVOLA_AUDIO_SOURCES_OUT}
              WITH ${ZARVOLA_AUDIO_SOURCES_IN})
zarvola_layer(race BELOW render input assets)
zarvola_layer(scene BELOW render input assets race)
zarvola_layer(screens BELOW render input assets audio race scene HIDE input/key_codes.h)
zarvola_layer(shell BELOW render input assets audio race scene screens)

# Everything above the platform, for the executables, the tests and the benchmark.
add_library(zarvola_game INTERFACE)
target_include_directories(zarvola_game INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zarvola_game INTERFACE game_shell)

# Links `target` with the whole game on the platform backend `backend` (platform_sdl, platform_win32 or
# platform_scripted).
function(zarvola_link_game target backend)
  set_target_properties(${target} PROPERTIES ZARVOLA_PLATFORM_BACKEND ${backend})
  target_link_libraries(${target} PRIVATE zarvola_game)
endfunction()

