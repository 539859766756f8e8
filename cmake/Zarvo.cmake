# Shared build rules: one library per folder, its tests in tests/.

set(ZARVO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(zarvo_apply_options target)
  target_compile_options(${target} PRIVATE ${ZARVO_WARNINGS})
  if(ZARVO_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(ZARVO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# zarvo_library(<name> SOURCES ... DEPS ...)
# The library's public headers sit at the top of its folder. The one include root is the top of
# the checkout, so every include names its layer: "platform/ui/View.h", "lobby/LobbyModel.h".
function(zarvo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ZARVO_SHARED_LIBS)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  zarvo_apply_options(${name})
endfunction()

# zarvo_test(<name> SOURCES ... DEPS ...): a GoogleTest binary registered with CTest.
# SANITIZED_TIMEOUT: seconds each case may take in the sanitizer tree, for the few that play
# long stretches against the room.
function(zarvo_test name)
  cmake_parse_arguments(ARG "" "SANITIZED_TIMEOUT" "SOURCES;DEPS" ${ARGN})
  set(timeout)
  if(ZARVO_SANITIZE AND ARG_SANITIZED_TIMEOUT)
    set(timeout TIMEOUT ${ARG_SANITIZED_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  zarvo_apply_options(${name})
  if(NOT ZARVO_TEST_DEBUG_INFO AND NOT ZARVO_SANITIZE AND NOT ZARVO_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
  endif()
  # The shared preferences store of a test that does not give it a folder of its own lies in the
  # build tree, never in the user's own configuration. One variable per property: the discovery
  # splits a property's list once more, so of "A=1;B=2" only A would be set.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
    PROPERTIES ENVIRONMENT "ZARVO_RESOURCES=${CMAKE_SOURCE_DIR}/resources"
               ENVIRONMENT_MODIFICATION "ZARVO_CONFIG_DIR=set:${CMAKE_BINARY_DIR}/test-config" ${timeout})
endfunction()

# zarvo_folder_library(<name> DEPS ... PRIVATE_DEPS ...): a library of every .cpp in the
# folder (not tests/), with one test binary for each tests/*Test.cpp.
function(zarvo_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  if(NOT sources)
    message(STATUS "${name}: no sources yet, skipped")
    return()
  endif()
  zarvo_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*Test.cpp)
  file(GLOB test_support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp)
  foreach(t ${tests})
    get_filename_component(tname ${t} NAME_WE)
    zarvo_test(${name}_${tname} SOURCES ${t} ${test_support} DEPS ${name} ${ARG_TEST_DEPS})
  endforeach()
endfunction()
