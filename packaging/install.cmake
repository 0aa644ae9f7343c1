# Install rules, the per-user launcher, the desktop entry with its generated icon, and the Debian package.
include(GNUInstallDirs)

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

install(TARGETS zarvola RUNTIME DESTINATION ${ZARVOLA_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/zarvola DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zarvola.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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
set(CPACK_PACKAGE_VENDOR "Zarvola team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D taxi race against six computer taxis")
set(CPACK_PACKAGE_DESCRIPTION
  "A small 3D taxi race: your taxi against six computer taxis, one checkpoint at a time, 350 seconds on the clock and fifty mines in town. Each player's high score is kept in their own ~/.local/share/zarvola.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zarvola team <zarvola@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the game links are found by dpkg-shlibdeps. SDL loads libGL (GLX) and the Mesa drivers at run time,
# where dpkg-shlibdeps cannot see them, so those are named.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libgl1-mesa-dri")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-mixer-2.0-0, libopengl0, libgl1, libglu1-mesa, libgl1-mesa-dri")
endif()
# Installs and packages are made from a built tree (scripts/setup.sh); without this, cpack would first rebuild
# every target of the project, tests included.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

if(ZARVOLA_TESTS)
  set(install_test_env "SDL_AUDIODRIVER=dummy;LC_ALL=C")
  foreach(test icon install_and_launch launcher_errors debian_package)
    add_test(NAME install/${test}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/${test}.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
    set_tests_properties(install/${test} PROPERTIES
      ENVIRONMENT "${install_test_env}" SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS install)
  endforeach()
endif()
