# tablecheck: plays seeded balls through the game's physics and rules on a level file
# on threads of one process, with no window and no GL context, and reports what they
# did and every fault. The library (tablecheck_core, TableCheck.h) does the work; the
# program is its command line, linked with the table in play's library and the
# headless drawing, so it needs no display and no GL, SDL or font library.
# Run it as: tablecheck [options] LEVEL_FILE
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
find_package(Threads REQUIRED)
file(GLOB TABLECHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tablecheck/*.cpp)
list(REMOVE_ITEM TABLECHECK_SOURCES ${CMAKE_CURRENT_LIST_DIR}/tablecheck/main.cpp)
add_library(tablecheck_core STATIC ${TABLECHECK_SOURCES})
target_include_directories(tablecheck_core PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tablecheck_core PUBLIC PkgConfig::LIBPNG pinball_core Threads::Threads)
add_executable(tablecheck ${CMAKE_CURRENT_LIST_DIR}/tablecheck/main.cpp)
target_link_libraries(tablecheck PRIVATE tablecheck_core pinball_headless)

set(TABLECHECK_TOOLS_DIR ${CMAKE_CURRENT_LIST_DIR})
function(tablecheck_link_tests)
  if(TARGET pinball_tests)
    # The checker's tests call its library; the exit statuses are the program's.
    target_link_libraries(pinball_tests PRIVATE tablecheck_core)
    add_dependencies(pinball_tests tablecheck)
    target_compile_definitions(pinball_tests PRIVATE PINBALL_TABLECHECK_PATH="$<TARGET_FILE:tablecheck>")
    # The checker's tests write their small tables with the builder's mesh shapes.
    target_sources(pinball_tests PRIVATE ${TABLECHECK_TOOLS_DIR}/tablebuilder/MeshBuilder.cpp
                                         ${TABLECHECK_TOOLS_DIR}/tablebuilder/LevelFileWriter.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL tablecheck_link_tests)
