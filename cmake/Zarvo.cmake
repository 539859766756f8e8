# Shared build rules: one library per folder, its tests in tests/.

set(ZARVO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(zarvo_apply_options target)
  target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
  if(ZARVO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zarvo_library(<name> SOURCES ... DEPS ...)
# The library's public headers sit at the top of its folder and are included as
# "<folder>/<Header>.h" from the project's platform/ or top directory.
function(zarvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zarvo_apply_options(${name})
endfunction()

# zarvo_test(<name> SOURCES ... DEPS ...): a GoogleTest binary registered with CTest.
function(zarvo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  zarvo_apply_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ZARVO_RESOURCES=${CMAKE_SOURCE_DIR}/resources;ZARVO_HEADLESS=1")
endfunction()
