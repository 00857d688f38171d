# The environment in which Debian's interpreter runs code on the project's
# compiled modules (tests, files made at build time).
#   kestrova_entorno_python(<lista>)  appends to the list <lista> of
#                                     VARIABLE=VALUE what the build needs
# Under KESTROVA_SANITIZE the interpreter, not built with the sanitizers, must
# load their runtime before anything else for the module's checks to work,
# and the C++ runtime with it, for the address sanitizer to find the
# exception routines it wraps (the interpreter itself does not load them).
include_guard(GLOBAL)

function(kestrova_entorno_python lista)
  if(KESTROVA_SANITIZE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE libasan OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
                    OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND ${lista} "LD_PRELOAD=${libasan}:${libstdcxx}" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
         UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
  endif()
  set(${lista} ${${lista}} PARENT_SCOPE)
endfunction()
