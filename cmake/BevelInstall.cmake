# Install rules: headers under include/bevel/, the three libraries, a CMake package
# (find_package(Bevel 0.2 CONFIG)), pkg-config files (bevel, bevel-headless, bevel-unifont) and
# a Debian package through CPack.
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
                NAMELINK_COMPONENT development)

set(BEVEL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Bevel)
install(EXPORT BevelTargets NAMESPACE Bevel:: DESTINATION ${BEVEL_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/BevelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/BevelConfig.cmake INSTALL_DESTINATION ${BEVEL_CMAKE_DIR})
# 0.x: a minor release may change the interface, so 0.2 accepts 0.2.x only
write_basic_package_version_file(${PROJECT_BINARY_DIR}/BevelConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/BevelConfig.cmake ${PROJECT_BINARY_DIR}/BevelConfigVersion.cmake
        DESTINATION ${BEVEL_CMAKE_DIR} COMPONENT development)

# pkg-config: a static library brings its dependencies into the user's link line
if(BUILD_SHARED_LIBS)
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
# relocatable: the prefix is found from where the .pc file lies
file(RELATIVE_PATH BEVEL_PC_PREFIX /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
string(REGEX REPLACE "/$" "" BEVEL_PC_PREFIX "${BEVEL_PC_PREFIX}")
foreach(pc bevel bevel-headless bevel-unifont)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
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
include(CPack)
