# One static library per source folder, its files globbed so that adding a
# file never means editing a list.
function(varnok_library name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()

# One test executable per test folder, each with the one Qt test environment.
function(varnok_test_folder name dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_executable(${name} ${_srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE varnok_testsupport varnok_qt_environment ${ARGN} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_compile_definitions(${name} PRIVATE
    VARNOK_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VARNOK_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    VARNOK_PROGRAM_DIR="${VARNOK_PROGRAM_DIR}")
  include(GoogleTest)
  # Under ThreadSanitizer the tests are listed when ctest runs them, where
  # test.sh has made the address layout the sanitizer needs.
  if(VARNOK_TSAN)
    set(_discovery DISCOVERY_MODE PRE_TEST)
  else()
    set(_discovery)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${_discovery}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;OMP_WAIT_POLICY=passive;XDG_CONFIG_HOME=/dev/null/no-user-config")
endfunction()
