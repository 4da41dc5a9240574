# Installing the game as a desktop program, and its Debian package (cpack -G DEB), laid
# out as Debian lays out its games. Every name is the command's, tilt-pinball, beside
# Debian's own "pinball" package (another game), so both can be installed at once:
#   games/tilt-pinball                  the launcher (desktop/pinball.in)
#   libexec/tilt-pinball/pinball        the game itself, started in the player's folder
#   share/games/tilt-pinball/           everything data/ holds: table, texture, sounds
#   share/applications/ID.desktop       the menu entry (ID: the AppStream id below)
#   share/metainfo/ID.metainfo.xml      what software centres show of the game
#   share/icons/hicolor/SIZExSIZE/apps/ the icon painted by tools/iconbuilder, every size
#   share/man/man6/tilt-pinball.6.gz    the manual page
#   share/doc/tilt-pinball/             the copyright file and the changelog
include(GNUInstallDirs)

set(PINBALL_APP_ID example.tiltpinball.TiltPinball)
set(PINBALL_MAINTAINER "Tilt Pinball developers <developers@tiltpinball.example>")
set(PINBALL_LAUNCHER_DIR games)
set(PINBALL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/${PINBALL_COMMAND})
set(PINBALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/${PINBALL_COMMAND})
set(PINBALL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${PINBALL_COMMAND})
# The launcher finds the rest from where it lies, so the installed tree can be moved.
file(RELATIVE_PATH PINBALL_BIN_TO_PREFIX /prefix/${PINBALL_LAUNCHER_DIR} /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pinball.in ${CMAKE_BINARY_DIR}/launcher/${PINBALL_COMMAND} @ONLY)

# Debian keeps manual pages and changelogs compressed; -n leaves out the time, so
# builds are alike.
set(PINBALL_COMPRESSED)
foreach(document IN ITEMS ${PINBALL_COMMAND}.6 changelog)
  set(compressed ${CMAKE_BINARY_DIR}/${document}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/${document} > ${compressed}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${document}
    COMMENT "Compressing ${document}")
  list(APPEND PINBALL_COMPRESSED ${compressed})
endforeach()
add_custom_target(pinball_manual ALL DEPENDS ${PINBALL_COMPRESSED})

install(TARGETS pinball RUNTIME DESTINATION ${PINBALL_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/${PINBALL_COMMAND} DESTINATION ${PINBALL_LAUNCHER_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${PINBALL_DATA_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${PINBALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${PINBALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PINBALL_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_BINARY_DIR}/${PINBALL_COMMAND}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${PINBALL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PINBALL_COMMAND})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D pinball table with flippers, bumpers, a ramp and a tilt")
# The long description as Debian shows it: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
A 3D pinball table in a window of its own: a spring launcher, two flippers,
three pop bumpers, two slingshots, a ramp to ride and a mission of four
targets. Nudge the ball when it heads for the drain, but nudge too much and
the table tilts and the flippers go dead for a few seconds.

A game has three balls, and the best three scores are kept between games in
the player's own folder. The keyboard or a gamepad plays it; the window is
drawn with OpenGL, and every flipper, bumper and hit can be heard.]=])
set(CPACK_PACKAGE_CONTACT ${PINBALL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tiltpinball.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# Folders as Debian's own packages have them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries come from the game's own links; the HUD's face is found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-dejavu-core")
include(CPack)

# The install tests install this build into a temporary prefix, and build and check
# its package: the icons and the compressed pages must be built first.
function(pinball_install_link_tests)
  if(TARGET pinball_tests)
    add_dependencies(pinball_tests pinball_icon pinball_manual)
    target_compile_definitions(pinball_tests PRIVATE
      PINBALL_BINARY_DIR="${CMAKE_BINARY_DIR}" PINBALL_CMAKE_COMMAND="${CMAKE_COMMAND}")
  endif()
endfunction()
cmake_language(DEFER CALL pinball_install_link_tests)
