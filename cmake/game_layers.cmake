# The game, one static library per folder (game_<folder>), in layer order from the bottom. Each compiles against an
# include view (layer_views/<folder>/) that holds links to its own folder and to the folders below it,
# and nothing else, so an include that goes up the layers fails to compile. Shared by the Linux and the
# Windows build, which differ only in the sound system's sources (ZARVOLA_AUDIO_SOURCES_OUT, left out,
# and ZARVOLA_AUDIO_SOURCES_IN, taken in) and its library (ZARVOLA_AUDIO_LINKS).
set(ZARVOLA_GAME_LIBRARIES "")
function(zarvola_layer folder)
  cmake_parse_arguments(LAYER "" "" "BELOW;LINKS;WITHOUT;WITH" ${ARGN})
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
  target_compile_options(game_${folder} PRIVATE ${ZARVOLA_WARNINGS})
  set(deps zarvola_platform)
  foreach(below ${LAYER_BELOW})
    list(APPEND deps game_${below})
  endforeach()
  target_link_libraries(game_${folder} PUBLIC ${deps} ${LAYER_LINKS})
  set(ZARVOLA_GAME_LIBRARIES ${ZARVOLA_GAME_LIBRARIES} game_${folder} PARENT_SCOPE)
endfunction()

zarvola_layer(input)
zarvola_layer(assets)
zarvola_layer(audio LINKS ${ZARVOLA_AUDIO_LINKS} WITHOUT ${ZARVOLA_AUDIO_SOURCES_OUT} WITH ${ZARVOLA_AUDIO_SOURCES_IN})
zarvola_layer(race BELOW input)
zarvola_layer(scene BELOW input assets race)
zarvola_layer(screens BELOW input assets audio race scene)
zarvola_layer(shell BELOW input assets audio race scene screens)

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

