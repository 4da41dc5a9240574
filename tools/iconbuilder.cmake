# iconbuilder: paints the game's desktop icon into a PNG file. The build runs it, and
# the install puts the icon where desktops look for it. Run it as: iconbuilder FILE SIZE
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
file(GLOB ICONBUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/iconbuilder/*.cpp)
# The painter is the game's own (app/IconPainter.cpp): the game's window shows the same icon.
add_executable(iconbuilder ${ICONBUILDER_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/shared/WholeFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../app/IconPainter.cpp)
target_include_directories(iconbuilder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(iconbuilder PRIVATE PkgConfig::LIBPNG m)

# Every size a desktop draws the icon at, as the icon theme's folders lay them out
# (icons/SIZExSIZE/apps/NAME.png), so the install copies the folder as it is.
set(PINBALL_ICON_SIZES 16 32 48 64 128 256)
set(PINBALL_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(PINBALL_ICONS)
foreach(size IN LISTS PINBALL_ICON_SIZES)
  set(icon ${PINBALL_ICON_DIR}/${size}x${size}/apps/${PINBALL_COMMAND}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PINBALL_ICON_DIR}/${size}x${size}/apps
    COMMAND iconbuilder ${icon} ${size}
    DEPENDS iconbuilder
    COMMENT "Painting the desktop icon at ${size} pixels")
  list(APPEND PINBALL_ICONS ${icon})
endforeach()
add_custom_target(pinball_icon ALL DEPENDS ${PINBALL_ICONS})
