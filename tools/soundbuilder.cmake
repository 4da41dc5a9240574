# soundbuilder: synthesises the game's sounds into WAV files (data/*.wav) from the
# recipes in tools/soundbuilder/. Run it as: soundbuilder data
file(GLOB SOUNDBUILDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/soundbuilder/*.cpp)
add_executable(soundbuilder ${SOUNDBUILDER_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/shared/WholeFile.cpp)
target_include_directories(soundbuilder PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
# The same bytes on every machine: no fused multiply-adds, whose rounding differs.
target_compile_options(soundbuilder PRIVATE -ffp-contract=off)

# The tests run the builder and compare its output with data/.
function(soundbuilder_link_tests)
  if(TARGET pinball_tests)
    add_dependencies(pinball_tests soundbuilder)
    target_compile_definitions(pinball_tests PRIVATE PINBALL_SOUNDBUILDER_PATH="$<TARGET_FILE:soundbuilder>")
  endif()
endfunction()
cmake_language(DEFER CALL soundbuilder_link_tests)
