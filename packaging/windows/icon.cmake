# The Windows build's icon, drawn by the desktop icon's maker and packed into one .ico here on Linux (the
# Windows build links it into zarvola.exe and the installer shows it): build target zarvola_windows_icon.
add_executable(zarvola_ico ${CMAKE_CURRENT_LIST_DIR}/ico_file.cpp)
target_compile_options(zarvola_ico PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(zarvola_ico PRIVATE PkgConfig::PNG)
set(WINDOWS_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/windows-icon)
set(WINDOWS_ICON_SIZES 16 24 32 48 64 256)
set(windows_icon_args "")
set(windows_icon_pngs "")
foreach(size ${WINDOWS_ICON_SIZES})
  list(APPEND windows_icon_args ${size} ${WINDOWS_ICON_DIR}/${size}.png)
  list(APPEND windows_icon_pngs ${WINDOWS_ICON_DIR}/${size}.png)
endforeach()
add_custom_command(OUTPUT ${WINDOWS_ICON_DIR}/zarvola.ico ${windows_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WINDOWS_ICON_DIR}
  COMMAND zarvola_icon ${windows_icon_args}
  COMMAND zarvola_ico ${WINDOWS_ICON_DIR}/zarvola.ico ${windows_icon_pngs}
  DEPENDS zarvola_icon zarvola_ico
  COMMENT "Packing the Windows icon")
add_custom_target(zarvola_windows_icon DEPENDS ${WINDOWS_ICON_DIR}/zarvola.ico)
