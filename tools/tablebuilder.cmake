# tablebuilder: writes the shipped table (data/asciitest.txt and its texture) from the
# description in tools/tablebuilder/. Run it as: tablebuilder data
file(GLOB TABLEBUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tablebuilder/*.cpp)
add_executable(tablebuilder ${TABLEBUILDER_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/shared/WholeFile.cpp)
target_include_directories(tablebuilder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)

# The tests run the builder and compare its output with data/. The test program is
# declared after the tools, so the link is made once the whole project is read.
function(tablebuilder_link_tests)
  if(TARGET pinball_tests)
    add_dependencies(pinball_tests tablebuilder)
    target_compile_definitions(pinball_tests PRIVATE PINBALL_TABLEBUILDER_PATH="$<TARGET_FILE:tablebuilder>")
  endif()
endfunction()
cmake_language(DEFER CALL tablebuilder_link_tests)
