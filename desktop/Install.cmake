# Installing the game as a desktop program, and its Debian package (cpack -G DEB):
#   bin/pinball                         the launcher (desktop/pinball.in)
#   libexec/pinball/pinball             the game itself, started in the player's folder
#   share/pinball/                      everything data/ holds: table, texture, sounds
#   share/applications/pinball.desktop  the menu entry
#   share/icons/hicolor/SIZE/apps/      the icon painted by tools/iconbuilder
#   share/man/man6/pinball.6.gz         the manual page
include(GNUInstallDirs)

set(PINBALL_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/pinball)
set(PINBALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/pinball)
# The launcher finds the rest from where it lies, so the installed tree can be moved.
file(RELATIVE_PATH PINBALL_BIN_TO_PREFIX /prefix/${CMAKE_INSTALL_BINDIR} /prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pinball.in ${CMAKE_BINARY_DIR}/launcher/pinball @ONLY)

# Debian keeps manual pages compressed; -n leaves out the time, so builds are alike.
set(PINBALL_MANUAL ${CMAKE_BINARY_DIR}/pinball.6.gz)
add_custom_command(OUTPUT ${PINBALL_MANUAL}
  COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/pinball.6 > ${PINBALL_MANUAL}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pinball.6
  COMMENT "Compressing the manual page")
add_custom_target(pinball_manual ALL DEPENDS ${PINBALL_MANUAL})

install(TARGETS pinball RUNTIME DESTINATION ${PINBALL_GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/pinball DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${PINBALL_DATA_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/pinball.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PINBALL_ICON}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${PINBALL_ICON_SIZE}x${PINBALL_ICON_SIZE}/apps)
install(FILES ${PINBALL_MANUAL} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pinball)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D pinball table with flippers, bumpers, a ramp and a tilt")
set(CPACK_PACKAGE_CONTACT "pinball developers <pinball@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the game's own links; the HUD's face is found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-dejavu-core")
include(CPack)

# The install tests install this build into a temporary prefix: the icon and the
# manual page must be built first.
function(pinball_install_link_tests)
  if(TARGET pinball_tests)
    add_dependencies(pinball_tests pinball_icon pinball_manual)
    target_compile_definitions(pinball_tests PRIVATE
      PINBALL_BINARY_DIR="${CMAKE_BINARY_DIR}" PINBALL_CMAKE_COMMAND="${CMAKE_COMMAND}")
  endif()
endfunction()
cmake_language(DEFER CALL pinball_install_link_tests)
