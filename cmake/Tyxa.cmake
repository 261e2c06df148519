# tyxa_library(<folder> [DEPS <libs>...] [EXCLUDE <files>...])
# Builds src/<folder>/*.cc (program mains excluded) into the static library tyxa_<folder>.
function(tyxa_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(tyxa_${folder} STATIC ${sources})
    target_include_directories(tyxa_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tyxa_${folder} PUBLIC ${ARG_DEPS})
  else()
    # A folder with headers only so far.
    add_library(tyxa_${folder} INTERFACE)
    target_include_directories(tyxa_${folder} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(tyxa_${folder} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tyxa_program(<name> <main source> <libs>...)
function(tyxa_program name main)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${ARGN})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# tyxa_unit_tests(<folder> <libs>...)
# Each tests/<folder>/*Test.cc becomes one GoogleTest program labelled "unit".
function(tyxa_unit_tests folder)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cc)
  foreach(test ${tests})
    get_filename_component(stem ${test} NAME_WE)
    set(target ${folder}_${stem})
    add_executable(${target} ${test})
    target_link_libraries(${target} PRIVATE ${ARGN} tyxa_test_support GTest::gtest GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE TYXA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES LABELS unit ENVIRONMENT TMPDIR=${TYXA_TEST_SCRATCH} FIXTURES_REQUIRED scratch)
  endforeach()
endfunction()

# Every test keeps its temporary files in one scratch folder of this build, its TMPDIR
# (GoogleTest's TempDir() and mktemp use it), made before the tests and checked to be
# empty, then removed, after them by the tests of the fixture "scratch" (tests/CMakeLists.txt).
# It lies in the temporary directory, not in the build, so that real peers that drop root
# (squid) reach their files even where the build lies in a private home.
if(DEFINED ENV{TMPDIR})
  set(tmp_root $ENV{TMPDIR})
else()
  set(tmp_root /tmp)
endif()
string(MD5 build_hash ${PROJECT_BINARY_DIR})
string(SUBSTRING ${build_hash} 0 12 build_hash)
set(TYXA_TEST_SCRATCH ${tmp_root}/tyxa-tests-${build_hash})

# tyxa_scratch_tests(): the tests added so far in the current folder (unit tests have
# it already) use the scratch folder
function(tyxa_scratch_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(NOT tests)
    return()
  endif()
  set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT TMPDIR=${TYXA_TEST_SCRATCH})
  set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED scratch)
endfunction()
