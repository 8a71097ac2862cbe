# GoogleTest for a build that has none installed (a cross build for Windows):
# built from the Debian source package, and found by find_package(GTest) in
# the test folders like an installed one.
set(KIV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built when no installed GoogleTest is found")
set(kiv_gtest_config_dir ${CMAKE_BINARY_DIR}/gtest-from-source)
find_package(GTest QUIET)
# Built from source when none is installed, and on every later run once
# it was (find_package then finds the stand-in config below).
if((NOT GTest_FOUND OR GTest_DIR STREQUAL kiv_gtest_config_dir)
   AND EXISTS ${KIV_GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${KIV_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest) # newer GoogleTest names them itself
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  # find_package(GTest) in tests/ then finds these targets.
  file(WRITE ${kiv_gtest_config_dir}/GTestConfig.cmake
       "# GoogleTest is built from source in this tree.\n")
  set(GTest_DIR ${kiv_gtest_config_dir} CACHE PATH "" FORCE)
endif()
