# Install rules: headers under include/bevel/, the three libraries, a CMake package
# (find_package(Bevel 0.2 CONFIG)), pkg-config files (bevel, bevel-headless, bevel-unifont) and
# a Debian package through CPack; for Windows a ZIP package instead, which holds the static and
# the shared libraries side by side (two builds, tools/windows --package) and the programs.
include(CMakePackageConfigHelpers)

# the public headers: each layer's include/ tree, merged into one include/bevel/
foreach(header ${BEVEL_PUBLIC_HEADERS} draw/include/bevel/draw/headless.h
               draw/include/bevel/draw/unifont.h)
  string(REGEX REPLACE "^[a-z]+/include/" "" path ${header})
  get_filename_component(folder ${path} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header}
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder} COMPONENT development)
endforeach()

install(TARGETS bevel bevel_headless bevel_unifont EXPORT BevelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime
                NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)  # a Windows DLL

# On Windows both kinds of library may be installed in one tree (libbevel.a beside
# libbevel.dll and its import library libbevel.dll.a), each with targets of its own;
# BevelConfig.cmake picks one.
set(BEVEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Bevel)
set(BEVEL_TARGETS_FILE BevelTargets)
if(WIN32)
  if(BUILD_SHARED_LIBS)
    set(BEVEL_TARGETS_FILE BevelSharedTargets)
  else()
    set(BEVEL_TARGETS_FILE BevelStaticTargets)
  endif()
endif()
install(EXPORT BevelTargets NAMESPACE Bevel:: DESTINATION ${BEVEL_CMAKE_DIR}
        FILE ${BEVEL_TARGETS_FILE}.cmake COMPONENT development)
# the libraries the toolkit itself needs, for find_package
if(WIN32)
  set(BEVEL_DEPENDENCIES "")
else()
  set(BEVEL_DEPENDENCIES "find_dependency(SDL2)\nfind_dependency(PNG)")
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/BevelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/BevelConfig.cmake INSTALL_DESTINATION ${BEVEL_CMAKE_DIR})
# 0.x: a minor release may change the interface, so 0.2 accepts 0.2.x only
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BevelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BevelConfig.cmake ${PROJECT_BINARY_DIR}/BevelConfigVersion.cmake
        DESTINATION ${BEVEL_CMAKE_DIR} COMPONENT development)

# pkg-config: a static library brings its dependencies into the user's link line
if(WIN32)
  set(BEVEL_PC_REQUIRES "")
  set(BEVEL_PC_REQUIRES_PRIVATE "")
  set(BEVEL_HEADLESS_PC_REQUIRES "bevel = ${PROJECT_VERSION}")
  set(BEVEL_HEADLESS_PC_REQUIRES_PRIVATE "")
  set(BEVEL_UNIFONT_PC_REQUIRES "bevel = ${PROJECT_VERSION}")
  set(BEVEL_UNIFONT_PC_REQUIRES_PRIVATE "")
elseif(BUILD_SHARED_LIBS)
  set(BEVEL_PC_REQUIRES "")
  set(BEVEL_PC_REQUIRES_PRIVATE "sdl2")
  set(BEVEL_HEADLESS_PC_REQUIRES "bevel = ${PROJECT_VERSION}")
  set(BEVEL_HEADLESS_PC_REQUIRES_PRIVATE "libpng")
  set(BEVEL_UNIFONT_PC_REQUIRES "")
  set(BEVEL_UNIFONT_PC_REQUIRES_PRIVATE "bevel = ${PROJECT_VERSION}")
else()
  set(BEVEL_PC_REQUIRES "sdl2")
  set(BEVEL_PC_REQUIRES_PRIVATE "")
  set(BEVEL_HEADLESS_PC_REQUIRES "bevel = ${PROJECT_VERSION}, libpng")
  set(BEVEL_HEADLESS_PC_REQUIRES_PRIVATE "")
  set(BEVEL_UNIFONT_PC_REQUIRES "bevel = ${PROJECT_VERSION}")
  set(BEVEL_UNIFONT_PC_REQUIRES_PRIVATE "")
endif()
# libpng, which reads pictures (draw/picture.h), is the static library's to name on the link
# line; its headers are no program's business, so it stays out of Requires and the cflags
set(BEVEL_PC_LIBS_EXTRA "")
if(NOT WIN32 AND NOT BUILD_SHARED_LIBS)
  set(BEVEL_PC_LIBS_EXTRA " -lpng")
endif()
# relocatable: the prefix is found from where the .pc file lies
file(RELATIVE_PATH BEVEL_PC_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" BEVEL_PC_PREFIX "${BEVEL_PC_PREFIX}")
foreach(pc bevel bevel-headless bevel-unifont)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  if(WIN32 AND BUILD_SHARED_LIBS)
    continue()  # beside the static build's, which names the same libraries' import files
  endif()
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
          COMPONENT development)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/LICENSES/OFL-1.1.txt
              ${PROJECT_SOURCE_DIR}/LICENSES/GPL-2.0.txt
              ${PROJECT_SOURCE_DIR}/LICENSES/GPL-font-exception.txt
              ${PROJECT_SOURCE_DIR}/LICENSES/Unicode-DFS.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)

# cpack -G DEB: one package, libbevel-dev, with headers, libraries and both packages
set(CPACK_PACKAGE_NAME libbevel-dev)
set(CPACK_PACKAGE_VENDOR "The Bevel authors")
set(CPACK_PACKAGE_CONTACT "The Bevel authors <bevel@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-dev, libpng-dev")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(WIN32)
  # cpack -G ZIP: Bevel-<version>-win64.zip, one folder of the same name inside
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Bevel-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
include(CPack)
