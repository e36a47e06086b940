# The tests of the Windows build (the `windows` preset, tools/windows): every unit and headless
# test that needs no POSIX call, and the Windows-only tests of tests/windows/, each program
# one test run under Wine (the toolchain's emulator). GoogleTest is built from its sources,
# as Debian ships them (package googletest), since mingw-w64 has no GoogleTest of its own.
set(BEVEL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${BEVEL_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${BEVEL_GTEST_SOURCE_DIR} (tools/deps installs "
                      "googletest; or set BEVEL_GTEST_SOURCE_DIR)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${BEVEL_GTEST_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# the framework, like the tests' own code (bevel_test_compile), the quick way: it only runs them
target_compile_options(gtest PRIVATE -Og)
target_compile_options(gtest_main PRIVATE -Og)

# What only a POSIX system has: its files' pipes, links, permissions and signals, names of any
# bytes, the X server and SDL; the file faults of Windows are tested in tests/windows/ instead.
set(BEVEL_POSIX_ONLY_TESTS window_test sdl_keys_test web_keys_test win32_keys_test
    text_file_test file_faults_test file_identity_test files_test)
# What reads or writes PNG files, which the Windows build's library does not.
list(APPEND BEVEL_POSIX_ONLY_TESTS picture_test viewer_test)
# Links to nothing, modes and a hundred thousand files in memory: the chooser's folders.
list(APPEND BEVEL_POSIX_ONLY_TESTS file_dialog_test)

# Tests that start themselves again as a second process, with a main of their own.
set(BEVEL_TESTS_WITH_OWN_MAIN windows_file_system_test)

# Tests that open a real window: built here, run by the Wine window tests in an X server of
# their own (tests/window_test.cpp), since this run has no display.
set(BEVEL_TESTS_IN_A_WINDOW windows_win32_window_test)

file(GLOB BEVEL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/windows/*_test.cpp)
foreach(source ${BEVEL_TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  if(name IN_LIST BEVEL_POSIX_ONLY_TESTS)
    continue()
  endif()
  get_filename_component(folder ${source} DIRECTORY)
  if(NOT folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    set(name windows_${name})
  endif()
  add_executable(${name} ${source})
  bevel_test_compile(${name})
  target_link_libraries(${name} PRIVATE bevel_headless gtest)
  if(name IN_LIST BEVEL_TESTS_WITH_OWN_MAIN)
    target_link_libraries(${name} PRIVATE shell32)  # its main reads the wide command line
  else()
    target_link_libraries(${name} PRIVATE gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${BEVEL_PRIVATE_INCLUDES} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT PNG_FOUND)
    target_compile_definitions(${name} PRIVATE BEVEL_NO_PNG=1)
  endif()
  string(REGEX REPLACE "_test$" "" subject ${name})
  if(TARGET ${subject}_app)
    target_link_libraries(${name} PRIVATE ${subject}_app)
  endif()
  if(name IN_LIST BEVEL_TESTS_IN_A_WINDOW)
    continue()
  endif()
  add_test(NAME windows.${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(windows.${name} PROPERTIES LABELS windows)
endforeach()
target_link_libraries(unifont_test PRIVATE bevel_unifont)  # the one test with Unifont's glyphs
target_link_libraries(accessible_test PRIVATE gallery_app)  # walks the gallery's tree
target_link_libraries(notepad_recovery_test PRIVATE notepad_app)  # notepad's own loop
# A program's own kind among the toolkit's: the palette's swatch.
target_sources(gadget_kind_test PRIVATE ${PROJECT_SOURCE_DIR}/examples/palette/swatch.cpp)
target_include_directories(gadget_kind_test PRIVATE ${PROJECT_SOURCE_DIR}/examples/palette)

# The ZIP package through a program outside the tree (tests/windows/package.cmake), when
# tools/windows --package made it.
if(BEVEL_WINE)
  add_test(NAME windows.package
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -DPACKAGE=${PROJECT_BINARY_DIR}/Bevel-${PROJECT_VERSION}-win64.zip -DWINE=${BEVEL_WINE}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/package.cmake)
  set_tests_properties(windows.package PROPERTIES LABELS windows SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
