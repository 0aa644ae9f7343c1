# The Windows installer: zarvola.exe and the generated doku/ staged together, packed by makensis.
# Needs ZARVOLA_ASSETS_DIR, the folder holding doku/ (made by the Linux build's generator).
set(ZARVOLA_ASSETS_DIR "" CACHE PATH "Folder holding the generated doku/")
find_program(MAKENSIS makensis)
if(MAKENSIS AND ZARVOLA_ASSETS_DIR)
  set(ZARVOLA_INSTALLER ${CMAKE_BINARY_DIR}/zarvola-setup.exe)
  set(INSTALLER_STAGE ${CMAKE_BINARY_DIR}/installer-stage)
  add_custom_command(OUTPUT ${ZARVOLA_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${INSTALLER_STAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${INSTALLER_STAGE}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zarvola> ${INSTALLER_STAGE}/zarvola.exe
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZARVOLA_ASSETS_DIR}/doku ${INSTALLER_STAGE}/doku
    COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/windows/make_installer.sh ${INSTALLER_STAGE} ${ZARVOLA_INSTALLER}
    DEPENDS zarvola ${CMAKE_SOURCE_DIR}/packaging/windows/zarvola.nsi
            ${CMAKE_SOURCE_DIR}/packaging/windows/make_installer.sh ${CMAKE_SOURCE_DIR}/LICENSE
    COMMENT "Packing the installer with makensis"
    VERBATIM)
  add_custom_target(zarvola_installer ALL DEPENDS ${ZARVOLA_INSTALLER})
endif()
