# Shared warning and sanitizer settings, and helpers that keep each folder's CMakeLists.txt short.
add_library(qb_options INTERFACE)
target_compile_options(qb_options INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(QB_SANITIZE)
  target_compile_options(qb_options INTERFACE -fsanitize=${QB_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(qb_options INTERFACE -fsanitize=${QB_SANITIZE})
  if(QB_SANITIZE MATCHES "undefined")
    # Undefined behaviour stops the test that meets it, instead of printing a line the test never sees.
    target_compile_options(qb_options INTERFACE -fno-sanitize-recover=undefined)
  endif()
endif()

# qb_library(<folder> DEPS <targets...> [EXCLUDE <files...>]): one static library per source folder,
# named qb_<folder>, built from every .cpp in the folder but the excluded ones (a program's main).
# Headers are included as "<folder>/<file>.h".
function(qb_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources)
    # Headers only, so far.
    add_library(qb_${folder} INTERFACE)
    target_include_directories(qb_${folder} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(qb_${folder} INTERFACE qb_options ${ARG_DEPS})
    return()
  endif()
  add_library(qb_${folder} STATIC ${sources})
  target_include_directories(qb_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(qb_${folder} PUBLIC qb_options ${ARG_DEPS})
endfunction()

# qb_test_suite(<folder> [THREADED] DEPS <targets...>): one GoogleTest binary per folder of tests/.
# THREADED: the code under test starts threads (workers, curl's resolver, a test server), so ./test.sh
# runs the suite again under ThreadSanitizer; the list of their binaries, relative to the build folder,
# lands in <build>/threaded_suites.txt.
function(qb_test_suite folder)
  cmake_parse_arguments(ARG "THREADED" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()  # a folder whose tests are not written yet
  endif()
  if(ARG_THREADED)
    file(RELATIVE_PATH binary ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/test_${folder})
    set_property(GLOBAL APPEND PROPERTY QB_THREADED_SUITES "${binary}")
  endif()
  add_executable(test_${folder} ${sources})
  target_link_libraries(test_${folder} PRIVATE ${ARG_DEPS} qb_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${folder} PRIVATE QB_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     QB_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(test_${folder} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QB_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                       ENVIRONMENT_MODIFICATION
                       "LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan_suppressions.txt")
endfunction()

# qb_bench(<name> DEPS <targets...>): one Google Benchmark program.
function(qb_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    message(STATUS "bench_${name}: ${name}.cpp is not there yet")
    return()
  endif()
  add_executable(bench_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
