# iconbuilder: paints the game's desktop icon into a PNG file. The build runs it, and
# the install puts the icon where desktops look for it. Run it as: iconbuilder FILE SIZE
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
file(GLOB ICONBUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/iconbuilder/*.cpp)
# The painter is the game's own (app/IconPainter.cpp): the game's window shows the same icon.
add_executable(iconbuilder ${ICONBUILDER_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/shared/WholeFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app/IconPainter.cpp)
target_include_directories(iconbuilder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(iconbuilder PRIVATE PkgConfig::LIBPNG m)

set(PINBALL_ICON_SIZE 128)
set(PINBALL_ICON ${CMAKE_BINARY_DIR}/pinball.png)
add_custom_command(OUTPUT ${PINBALL_ICON}
  COMMAND iconbuilder ${PINBALL_ICON} ${PINBALL_ICON_SIZE}
  DEPENDS iconbuilder
  COMMENT "Painting the desktop icon")
add_custom_target(pinball_icon ALL DEPENDS ${PINBALL_ICON})
