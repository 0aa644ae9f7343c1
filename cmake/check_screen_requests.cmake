# Run by ctest: a screen says what the player chose by returning it. Each screen frame builds its
# ScreenRequest and returns it; the shell alone sets the next game state and posts the quit. So nothing
# below shell/ calls the quit (platformPostQuit, PostQuitMessage), in its sources (comments left out) or
# in the built screens library (SCREENS_LIBRARY, read with NM: a call hidden behind a macro still shows as
# an undefined symbol), and no screen keeps a request in a variable that outlives its frame (one at
# namespace scope, a static, or a class's static member). SOURCE_DIR is the project.
set(failures "")
set(found 0)
foreach(folder render input assets audio race scene screens)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/src/${folder}/*.cpp ${SOURCE_DIR}/src/${folder}/*.h)
  foreach(source ${sources})
    math(EXPR found "${found} + 1")
    file(READ ${source} text)
    string(REGEX REPLACE "//[^\n]*" "" code "${text}")
    foreach(quit platformPostQuit PostQuitMessage)
      if(code MATCHES "${quit}")
        string(APPEND failures "${source} calls ${quit}: return the quit in the screen's request\n")
      endif()
    endforeach()
    if(folder STREQUAL "screens")
      # A request variable at the left margin (namespace scope; clang-format indents nothing else there)
      # or static anywhere; a declaration of a function that returns one is followed by "(".
      set(type "(ScreenRequest|StateRequest)")
      set(name "[ \t&*]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*[=;{[]")
      if(code MATCHES "(^|\n)(extern[ \t]+|inline[ \t]+)*${type}${name}" OR code MATCHES "static[ \t]+${type}${name}")
        string(APPEND failures "${source} keeps a screen request beyond its frame: build it in the frame and return it\n")
      endif()
    endif()
  endforeach()
endforeach()
if(found EQUAL 0)
  string(APPEND failures "no game sources found under ${SOURCE_DIR}/src\n")
endif()
execute_process(COMMAND ${NM} --undefined-only ${SCREENS_LIBRARY} RESULT_VARIABLE result OUTPUT_VARIABLE symbols
                ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  string(APPEND failures "cannot read the symbols of ${SCREENS_LIBRARY}: ${error}\n")
elseif(symbols MATCHES "platformPostQuit|PostQuitMessage")
  string(APPEND failures "${SCREENS_LIBRARY} calls the quit\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "no screen posts the quit or keeps a request; the shell acts on what they return")
