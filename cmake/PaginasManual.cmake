# The manual page of each installed command, built with the programs and
# installed beside them in section 1, compressed as Debian wants them.
#
#   kestrova_pagina_manual(<programa> DESCRIPCION "<qué hace>" [VEASE <orden>...])
#       made at build time from the program's own --help, by ayuda_a_manual.py;
#       the help keeps the project's layout ("Uso:", "Opciones:", "Ejemplos:",
#       "Estado de salida:"), and anything else in it is carried over as text.
#   kestrova_pagina_manual(<programa> PAGINA <archivo.1.in>)
#       written by hand; @PROJECT_VERSION@ in it takes the project's version.
#
# One line beside the program's install() rule is all that a new command needs;
# the package check refuses a command without its page.
#   KESTROVA_MANUALES  OFF skips the pages (they need python3 to be made;
#                      declared with the other options in the top CMakeLists.txt)
include_guard(GLOBAL)

set(KESTROVA_AYUDA_A_MANUAL ${CMAKE_CURRENT_LIST_DIR}/ayuda_a_manual.py)

function(kestrova_pagina_manual programa)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPCION;PAGINA" "VEASE")
  if(arg_UNPARSED_ARGUMENTS OR (NOT arg_DESCRIPCION AND NOT arg_PAGINA) OR (arg_DESCRIPCION AND arg_PAGINA))
    message(FATAL_ERROR "kestrova_pagina_manual(${programa}): DESCRIPCION (desde --help) o PAGINA (a mano), una de las dos")
  endif()
  if(NOT KESTROVA_MANUALES OR WIN32)
    return()
  endif()

  set(pagina ${CMAKE_CURRENT_BINARY_DIR}/${programa}.1)
  if(arg_PAGINA)
    configure_file(${arg_PAGINA} ${pagina} @ONLY)
    set(origen ${pagina})
  else()
    # The standard Debian interpreter first: another python3 may come first on PATH.
    find_program(KESTROVA_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
    find_program(KESTROVA_PYTHON3 NAMES python3)
    if(NOT KESTROVA_PYTHON3)
      message(FATAL_ERROR "Las páginas de manual se hacen con python3: instálelo o configure con -DKESTROVA_MANUALES=OFF")
    endif()
    add_custom_command(
      OUTPUT ${pagina}
      COMMAND ${KESTROVA_PYTHON3} ${KESTROVA_AYUDA_A_MANUAL}
              --programa $<TARGET_FILE:${programa}> --nombre ${programa}
              --descripcion ${arg_DESCRIPCION} --fuente "Kestrova ${PROJECT_VERSION}"
              --vease ${arg_VEASE} --salida ${pagina}
      DEPENDS ${programa} ${KESTROVA_AYUDA_A_MANUAL}
      COMMENT "Página de manual de ${programa}, desde su --help"
      VERBATIM)
    set(origen ${pagina})
  endif()

  # gzip -9n: the most compression and no name or time in the header, so that
  # the same page gives the same bytes.
  add_custom_command(
    OUTPUT ${pagina}.gz
    COMMAND gzip -9 -n -k -f ${pagina}
    DEPENDS ${origen}
    VERBATIM)
  add_custom_target(manual-${programa} ALL DEPENDS ${pagina}.gz)
  install(FILES ${pagina}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
