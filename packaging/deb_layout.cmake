# Run by cpack on the staged files of the Debian package, before it packs them: the few ways a package of the
# games section differs from an install made with cmake --install.
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${root}/bin/zarvola)
  message(FATAL_ERROR "deb_layout: no launcher staged at ${root}/bin/zarvola")
endif()

# The launcher goes to /usr/games. It finds the game and the assets relative to its own folder, which is one level
# below the prefix in both places, so it works unchanged.
file(MAKE_DIRECTORY ${root}/games)
file(RENAME ${root}/bin/zarvola ${root}/games/zarvola)
file(GLOB left ${root}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${root}/bin)
endif()

# Menus started outside a login shell may not have /usr/games on their PATH: the desktop entry names the launcher
# by its full path.
set(desktop ${root}/share/applications/io.github.zarvola.Zarvola.desktop)
file(READ ${desktop} entry)
foreach(key Exec TryExec)
  string(FIND "${entry}" "\n${key}=zarvola\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "deb_layout: ${desktop} has no line ${key}=zarvola")
  endif()
  string(REPLACE "\n${key}=zarvola\n" "\n${key}=${CPACK_PACKAGING_INSTALL_PREFIX}/games/zarvola\n" entry "${entry}")
endforeach()
file(WRITE ${desktop} "${entry}")

# Read-only to players already, as root owns them; 0644 is what dpkg and lintian expect of data files.
file(GLOB_RECURSE assets LIST_DIRECTORIES false ${root}/share/zarvola/doku/*)
foreach(asset ${assets})
  file(CHMOD ${asset} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

file(COPY ${CPACK_ZARVOLA_CHANGELOG} DESTINATION ${root}/share/doc/zarvola)

file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_ZARVOLA_LINTIAN_OVERRIDES} ${root}/share/lintian/overrides/zarvola)

# CPack strips the symbols; the compiler's version notes are of no use in a package either.
if(CPACK_ZARVOLA_STRIP)
  execute_process(COMMAND ${CPACK_ZARVOLA_STRIP} --remove-section=.comment --remove-section=.note
                          ${root}/lib/zarvola/zarvola RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "deb_layout: ${CPACK_ZARVOLA_STRIP} failed on ${root}/lib/zarvola/zarvola")
  endif()
endif()
