# Install rules, the per-user launcher, the desktop entry with its generated icon, the metadata for software
# centres, the manual page, and the Debian package.
include(GNUInstallDirs)

# The application's id names its desktop entry and its AppStream metadata alike.
set(ZARVOLA_APP_ID io.github.zarvola.Zarvola)

# The real executable stays off the PATH: it must start in a folder that holds doku/, which only the launcher prepares.
set(ZARVOLA_GAME_DIR lib/zarvola)
set(ZARVOLA_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/zarvola/doku)
set(ZARVOLA_ASSET_SOURCE ${CMAKE_BINARY_DIR}/game/doku)
set(ZARVOLA_ICON_SIZES 32 48 64 128 256)

# The launcher finds both through paths relative to its own folder, so any install prefix works.
file(RELATIVE_PATH GAME_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZARVOLA_GAME_DIR}/zarvola)
file(RELATIVE_PATH ASSETS_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZARVOLA_ASSET_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/zarvola-launcher.in ${CMAKE_BINARY_DIR}/packaging/zarvola @ONLY)

add_executable(zarvola_icon ${CMAKE_CURRENT_LIST_DIR}/icon_maker.cpp)
target_compile_options(zarvola_icon PRIVATE ${ZARVOLA_WARNINGS})
target_link_libraries(zarvola_icon PRIVATE PkgConfig::PNG m)
set(icon_args "")
set(icon_files "")
foreach(size ${ZARVOLA_ICON_SIZES})
  set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/zarvola.png)
  list(APPEND icon_args ${size} ${icon})
  list(APPEND icon_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(icon_dirs ${icon_files})
list(TRANSFORM icon_dirs REPLACE "/zarvola.png$" "")
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dirs}
  COMMAND zarvola_icon ${icon_args}
  DEPENDS zarvola_icon
  COMMENT "Drawing the desktop icon")
add_custom_target(zarvola_icons ALL DEPENDS ${icon_files})
include(${CMAKE_CURRENT_LIST_DIR}/windows/icon.cmake)

install(TARGETS zarvola RUNTIME DESTINATION ${ZARVOLA_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/zarvola DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ZARVOLA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ZARVOLA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages and changelogs are installed compressed; -n leaves the time out, so the bytes never change.
foreach(doc zarvola.6 changelog.Debian)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${CMAKE_BINARY_DIR}/packaging/${doc}.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(zarvola_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/zarvola.6.gz
                                           ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/zarvola.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# An install without the generated assets would only ever fail at launch; stop it here instead.
install(CODE "
  if(NOT EXISTS \"${ZARVOLA_ASSET_SOURCE}\")
    message(FATAL_ERROR \"The asset folder ${ZARVOLA_ASSET_SOURCE} has not been generated; build the project first.\")
  endif()")
# Read-only for everyone: players reach these files only through links, and their one writable file lives at home.
install(DIRECTORY ${ZARVOLA_ASSET_SOURCE}/ DESTINATION ${ZARVOLA_ASSET_DIR}
  FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarvola)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zarvola developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D taxi race against six computer taxis")
# One line each, as the control file's description wants them short.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A small 3D taxi race: your taxi against six computer taxis, one checkpoint"
  "at a time, 350 seconds on the clock and fifty mines in town. Keyboard, mouse"
  "and gamepad; full screen or a window. Each player's high score is kept in"
  "their own ~/.local/share/zarvola.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision of the package; packaging/changelog.Debian names the same version at its top.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zarvola developers <zarvola@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/zarvola/zarvola")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What only the package does differently from cmake --install: the launcher in /usr/games, as a games-section
# package wants it; the game files 0644; a binary without the compiler notes; the Debian changelog and lintian
# overrides.
set(CPACK_ZARVOLA_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
set(CPACK_ZARVOLA_STRIP ${CMAKE_STRIP})
set(CPACK_ZARVOLA_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
# Libraries the game links are found by dpkg-shlibdeps. SDL loads libGL (GLX) and the Mesa drivers at run time,
# where dpkg-shlibdeps cannot see them, so those are named.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libopengl0, libgl1, libglu1-mesa, libgl1-mesa-dri, libcurl4, zlib1g")
endif()
# Installs and packages are made from a built tree (scripts/setup.sh); without this, cpack would first rebuild
# every target of the project, tests included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

if(ZARVOLA_TESTS)
  set(install_test_env "SDL_AUDIODRIVER=dummy;LC_ALL=C")
  foreach(test icon install_and_launch launcher_errors debian_package metadata lintian)
    add_test(NAME install/${test}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/${test}.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(install/${test} PROPERTIES
      ENVIRONMENT "${install_test_env}" SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS install)
  endforeach()
endif()
