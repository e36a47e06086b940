# The Windows package as a user gets it (tools/windows --package): the ZIP unpacked, the
# palette example built against it through find_package, once with the static library and
# once with the shared one (BUILD_SHARED_LIBS picks), and each palette_test.exe run under Wine.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DPACKAGE=<the zip> -DWINE=<loader> -P package.cmake
# Ends with 77 (skipped) when there is no package.
if(NOT EXISTS "${PACKAGE}")
  message("no package ${PACKAGE} (tools/windows --package makes it): skipped")
  cmake_language(EXIT 77)
endif()
set(work ${BINARY_DIR}/package-check)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${PACKAGE} WORKING_DIRECTORY ${work}
                COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name ${PACKAGE} NAME_WLE)
set(root ${work}/${name})
foreach(file include/bevel/bevel.h include/bevel/version.h lib/libbevel.a lib/libbevel.dll.a
        lib/libbevel-headless.a bin/libbevel.dll bin/libbevel-headless.dll
        lib/cmake/Bevel/BevelConfig.cmake bin/listdemo.exe bin/fielddemo.exe bin/editdemo.exe
        bin/menudemo.exe bin/notepad.exe bin/gallery.exe share/doc/Bevel/LICENSE)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the package has no ${file}")
  endif()
endforeach()

foreach(shared OFF ON)
  set(build ${work}/palette-shared-${shared})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/palette -B ${build} -G Ninja
                          -DCMAKE_BUILD_TYPE=Release
                          -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64.cmake
                          -DBevel_DIR=${root}/lib/cmake/Bevel -DBUILD_SHARED_LIBS=${shared}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  # the shared build's DLLs are found through WINEPATH, as Windows finds them through PATH
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "WINEPATH=${root}/bin" WINEDEBUG=-all
                          ${WINE} ${build}/palette_test.exe
                  WORKING_DIRECTORY ${build} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "palette_test.exe (shared ${shared}) ended with ${status}: ${out}")
  endif()
  message("shared ${shared}: ${out}")
endforeach()
