# Builds the consumer program with the flags that pkg-config gives for the
# installed kestrova.pc, as a Makefile of another project would, and runs it.
#   cmake -DPREFIJO=... -DFUENTE=... -DBINARIO=... -DCOMPILADOR=... [-DBANDERAS=...] -P PkgConfig.cmake
find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB_RECURSE pc "${PREFIJO}/*/kestrova.pc")
if(NOT pc)
  message(FATAL_ERROR "no se instaló kestrova.pc bajo ${PREFIJO}")
endif()
list(GET pc 0 pc)
get_filename_component(directorio_pc "${pc}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${directorio_pc}")
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs kestrova OUTPUT_VARIABLE banderas_pc
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PKG_CONFIG} --modversion kestrova OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "pkg-config: kestrova ${version}: ${banderas_pc}")
separate_arguments(banderas_pc UNIX_COMMAND "${banderas_pc}")

# Every installed header, named as a consumer names it, compiles from the
# installed tree alone: none includes a header that was not installed.
execute_process(COMMAND ${PKG_CONFIG} --variable=includedir kestrova OUTPUT_VARIABLE incluidos
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PKG_CONFIG} --cflags kestrova OUTPUT_VARIABLE banderas_cabeceras
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(banderas_cabeceras UNIX_COMMAND "${banderas_cabeceras}")
file(GLOB cabeceras RELATIVE ${incluidos} ${incluidos}/kestrova/*.h)
list(LENGTH cabeceras cuantas)
if(cuantas EQUAL 0)
  message(FATAL_ERROR "FALLO: ninguna cabecera en ${incluidos}/kestrova")
endif()
set(todas "")
foreach(cabecera IN LISTS cabeceras)
  string(APPEND todas "#include <${cabecera}>\n")
endforeach()
file(WRITE ${BINARIO}-cabeceras.cpp "${todas}")
execute_process(COMMAND ${COMPILADOR} -std=c++20 -fsyntax-only ${banderas_cabeceras} ${BINARIO}-cabeceras.cpp
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "pkg-config: las ${cuantas} cabeceras instaladas compilan como <kestrova/...>")
separate_arguments(banderas UNIX_COMMAND "${BANDERAS}")
execute_process(COMMAND ${COMPILADOR} -std=c++20 ${banderas} "-DKESTROVA_VERSION_PAQUETE=\"${version}\""
                        ${FUENTE} -o ${BINARIO} ${banderas_pc} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${BINARIO} COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
