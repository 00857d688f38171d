# The installed C++ package: the core and the texts layer as a library that
# other programs build on, found with find_package(Kestrova) (the imported
# target Kestrova::nucleo) or with pkg-config (kestrova.pc). Only these two
# layers are installed as API; the window and the batch tool's library stay
# private to their programs.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Kestrova::nucleo: the core and the texts layer in one name. Inside this
# build the same name stands for the two libraries.
add_library(kestrova_nucleo INTERFACE)
target_link_libraries(kestrova_nucleo INTERFACE kestrova_textos kestrova_core)
set_target_properties(kestrova_nucleo PROPERTIES EXPORT_NAME nucleo)
add_library(Kestrova::nucleo ALIAS kestrova_nucleo)
install(TARGETS kestrova_nucleo EXPORT KestrovaObjetivos)

# The public headers, in one directory that consumers name in their includes
# (#include <kestrova/PuntoTransformado.h>): every header of core/ and
# textos/, taken by pattern when installing, so that a header added to either
# folder is installed without a line here, and the generated version. The
# headers include one another by their plain names, which the compiler finds
# beside the including header.
set(KESTROVA_DESTINO_CABECERAS ${CMAKE_INSTALL_INCLUDEDIR}/kestrova)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/core/ ${PROJECT_SOURCE_DIR}/textos/
        DESTINATION ${KESTROVA_DESTINO_CABECERAS} FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/textos/VersionKestrova.h DESTINATION ${KESTROVA_DESTINO_CABECERAS})

set(KESTROVA_DESTINO_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/Kestrova)
install(EXPORT KestrovaObjetivos NAMESPACE Kestrova:: FILE KestrovaObjetivos.cmake
        DESTINATION ${KESTROVA_DESTINO_CMAKE})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KestrovaConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KestrovaConfig.cmake INSTALL_DESTINATION ${KESTROVA_DESTINO_CMAKE})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KestrovaConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KestrovaConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/KestrovaConfigVersion.cmake
        DESTINATION ${KESTROVA_DESTINO_CMAKE})

# kestrova.pc finds the prefix from its own place (${pcfiledir}), so that the
# tree can be installed under any prefix, chosen as late as `cmake --install`.
# Directories given as absolute paths stay as they are.
set(KESTROVA_DESTINO_PKGCONFIG ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(KESTROVA_PREFIJO_PC "${CMAKE_INSTALL_PREFIX}")
  set(KESTROVA_LIBDIR_PC "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(KESTROVA_INCLUDEDIR_PC "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH KESTROVA_SUBIDA_PC /${KESTROVA_DESTINO_PKGCONFIG} /)
  string(REGEX REPLACE "/$" "" KESTROVA_SUBIDA_PC "${KESTROVA_SUBIDA_PC}")
  set(KESTROVA_PREFIJO_PC "\${pcfiledir}/${KESTROVA_SUBIDA_PC}")
  set(KESTROVA_LIBDIR_PC "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(KESTROVA_INCLUDEDIR_PC "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kestrova.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kestrova.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kestrova.pc DESTINATION ${KESTROVA_DESTINO_PKGCONFIG})
