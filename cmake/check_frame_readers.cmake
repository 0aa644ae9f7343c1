# Run by ctest: nothing below the shell reads the time or the window's size for itself. The shell reads
# them once a frame into the frame's record (input/frame_record.h) and hands that down; so no source
# under src/ but shell/ and the platform layer names glWindow's clock, width or height, the platform's
# millisecond clock, or a FrameClock. Comments are left out of the search. SOURCE_DIR is the project.
set(failures "")
set(found 0)
foreach(folder render input assets audio race scene screens)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/src/${folder}/*.cpp ${SOURCE_DIR}/src/${folder}/*.h)
  foreach(source ${sources})
    math(EXPR found "${found} + 1")
    file(READ ${source} text)
    string(REGEX REPLACE "//[^\n]*" "" code "${text}")
    foreach(reader "glWindow\\.clock" "glWindow\\.width" "glWindow\\.height" "platformMilliseconds"
                   "FrameClock" "platform/frame_clock\\.h")
      if(code MATCHES "${reader}")
        string(REPLACE "\\" "" name "${reader}")
        string(APPEND failures "${source} reads ${name}: take it from the frame's record\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found EQUAL 0)
  string(APPEND failures "no game sources found under ${SOURCE_DIR}/src\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
