# What players get: zarvola.exe without its symbols, shipped alike in the zip and the installer, and
# both packs. Needs ZARVOLA_ASSETS_DIR, the folder holding doku/ (made by the Linux build's generator);
# the installer needs makensis and the game's icon (ZARVOLA_ICON_FILE) as well.
set(ZARVOLA_ASSETS_DIR "" CACHE PATH "Folder holding the generated doku/")
set(ZARVOLA_SHIPPED_EXE ${CMAKE_BINARY_DIR}/shipped/zarvola.exe)
add_custom_command(OUTPUT ${ZARVOLA_SHIPPED_EXE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/shipped
  COMMAND ${CMAKE_STRIP} -o ${ZARVOLA_SHIPPED_EXE} $<TARGET_FILE:zarvola>
  DEPENDS zarvola
  COMMENT "Stripping zarvola.exe for shipping"
  VERBATIM)
add_custom_target(zarvola_shipped ALL DEPENDS ${ZARVOLA_SHIPPED_EXE})

find_program(ZIP zip)
if(ZIP AND ZARVOLA_ASSETS_DIR)
  # The game's folder as a player unpacks it anywhere they can write (the record lives in doku/).
  set(ZARVOLA_ZIP ${CMAKE_BINARY_DIR}/zarvola-windows.zip)
  set(ZIP_STAGE ${CMAKE_BINARY_DIR}/zip-stage)
  add_custom_command(OUTPUT ${ZARVOLA_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZIP_STAGE} ${ZARVOLA_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZIP_STAGE}/Zarvola
    COMMAND ${CMAKE_COMMAND} -E copy ${ZARVOLA_SHIPPED_EXE} ${ZIP_STAGE}/Zarvola/zarvola.exe
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${ZIP_STAGE}/Zarvola/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZARVOLA_ASSETS_DIR}/doku ${ZIP_STAGE}/Zarvola/doku
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZIP_STAGE}/Zarvola/doku/skor.ytl
    COMMAND ${CMAKE_COMMAND} -E chdir ${ZIP_STAGE} ${ZIP} -qrX ${ZARVOLA_ZIP} Zarvola
    DEPENDS ${ZARVOLA_SHIPPED_EXE} ${CMAKE_SOURCE_DIR}/LICENSE
    COMMENT "Packing zarvola-windows.zip"
    VERBATIM)
  add_custom_target(zarvola_zip ALL DEPENDS ${ZARVOLA_ZIP})
endif()

find_program(MAKENSIS makensis)
if(MAKENSIS AND ZARVOLA_ASSETS_DIR AND ZARVOLA_ICON_FILE)
  set(ZARVOLA_INSTALLER ${CMAKE_BINARY_DIR}/zarvola-setup.exe)
  set(INSTALLER_STAGE ${CMAKE_BINARY_DIR}/installer-stage)
  add_custom_command(OUTPUT ${ZARVOLA_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${INSTALLER_STAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${INSTALLER_STAGE}
    COMMAND ${CMAKE_COMMAND} -E copy ${ZARVOLA_SHIPPED_EXE} ${INSTALLER_STAGE}/zarvola.exe
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZARVOLA_ASSETS_DIR}/doku ${INSTALLER_STAGE}/doku
    COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/windows/make_installer.sh ${INSTALLER_STAGE} ${ZARVOLA_INSTALLER}
            ${ZARVOLA_ICON_FILE}
    DEPENDS ${ZARVOLA_SHIPPED_EXE} ${CMAKE_SOURCE_DIR}/packaging/windows/zarvola.nsi
            ${CMAKE_SOURCE_DIR}/packaging/windows/make_installer.sh ${CMAKE_SOURCE_DIR}/LICENSE ${ZARVOLA_ICON_FILE}
    COMMENT "Packing the installer with makensis"
    VERBATIM)
  add_custom_target(zarvola_installer ALL DEPENDS ${ZARVOLA_INSTALLER})
endif()
