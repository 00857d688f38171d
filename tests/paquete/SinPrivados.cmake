# The installed tree holds, as C++ API, the headers of the core and of the
# texts layer and their two libraries, nothing of the window or of the batch
# tool's library.
#   cmake -DPREFIJO=... -DRAIZ=... -P SinPrivados.cmake
file(GLOB_RECURSE cabeceras RELATIVE ${PREFIJO} ${PREFIJO}/*.h ${PREFIJO}/*.hpp)
if(NOT cabeceras)
  message(FATAL_ERROR "no se instaló ninguna cabecera")
endif()
foreach(cabecera IN LISTS cabeceras)
  get_filename_component(nombre ${cabecera} NAME)
  if(NOT cabecera MATCHES "^include/kestrova/[^/]+$")
    message(SEND_ERROR "cabecera fuera de include/kestrova: ${cabecera}")
  elseif(NOT EXISTS ${RAIZ}/core/${nombre} AND NOT EXISTS ${RAIZ}/textos/${nombre}
         AND NOT nombre STREQUAL "VersionKestrova.h")
    message(SEND_ERROR "cabecera que no es del núcleo ni de los textos: ${cabecera}")
  endif()
endforeach()

file(GLOB_RECURSE bibliotecas RELATIVE ${PREFIJO} ${PREFIJO}/*.a ${PREFIJO}/*.so ${PREFIJO}/*.so.*)
foreach(biblioteca IN LISTS bibliotecas)
  get_filename_component(nombre ${biblioteca} NAME)
  # The Python module is a library too, in its package's directory, and so is
  # the QGIS plugin's compiled loop beside it, and the extension's module in
  # PostgreSQL's library directory.
  if(NOT nombre MATCHES "^libkestrova_(core|textos)\\.a$" AND NOT biblioteca MATCHES "/kestrova/_(kestrova|qgis)\\."
     AND NOT biblioteca MATCHES "^lib/postgresql/[0-9]+/lib/kestrova\\.so$")
    message(SEND_ERROR "biblioteca que no es del paquete: ${biblioteca}")
  endif()
endforeach()
