# tablecheck: plays seeded balls through the game's physics and rules on a level file
# with no window and no GL context, and reports what they did and every fault.
# Run it as: tablecheck [options] LEVEL_FILE
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
file(GLOB TABLECHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tablecheck/*.cpp)
add_executable(tablecheck ${TABLECHECK_SOURCES})
target_include_directories(tablecheck PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tablecheck PRIVATE PkgConfig::LIBPNG pinball_core)

set(TABLECHECK_TOOLS_DIR ${CMAKE_CURRENT_LIST_DIR})
function(tablecheck_link_tests)
  if(TARGET pinball_tests)
    add_dependencies(pinball_tests tablecheck)
    target_compile_definitions(pinball_tests PRIVATE PINBALL_TABLECHECK_PATH="$<TARGET_FILE:tablecheck>")
    # The checker's tests write their small tables with the builder's mesh shapes.
    target_sources(pinball_tests PRIVATE ${TABLECHECK_TOOLS_DIR}/tablebuilder/MeshBuilder.cpp
                                         ${TABLECHECK_TOOLS_DIR}/tablebuilder/LevelFileWriter.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL tablecheck_link_tests)
