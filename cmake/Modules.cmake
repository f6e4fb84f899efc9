# One static library per subsystem folder. Sources are picked up from the folder, so a
# new class needs no edit here; a folder without sources yet is an interface library.
function(purrvale_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    target_compile_definitions(${name} PUBLIC PURRVALE_ASSETS_DIR="${PURRVALE_ASSETS_DIR}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    target_compile_definitions(${name} INTERFACE PURRVALE_ASSETS_DIR="${PURRVALE_ASSETS_DIR}")
  endif()
endfunction()

# One GoogleTest executable per test folder, registered with CTest. Tests find their
# fixtures through PURRVALE_TEST_DATA_DIR and the built assets through PURRVALE_ASSETS_DIR.
function(purrvale_test name dir)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE
    PURRVALE_TEST_DATA_DIR="${PURRVALE_TEST_DATA_DIR}"
    PURRVALE_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_dependencies(${name} content)
  # A test folder may make its own fixtures at build time (for example an OGG clip).
  if(EXISTS "${CMAKE_SOURCE_DIR}/${dir}/fixtures.cmake")
    include("${CMAKE_SOURCE_DIR}/${dir}/fixtures.cmake")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # A hung test fails on its own instead of holding the whole run.
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy\\;SDL_AUDIODRIVER=dummy" TIMEOUT 240)
endfunction()
