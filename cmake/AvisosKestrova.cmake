# The compiler warnings of the project's own code, as one INTERFACE target that
# every library, program, test and benchmark links privately; code of other
# projects built alongside (GoogleTest, benchmarks' harnesses) keeps its own.
#   KESTROVA_WERROR  turns every warning into an error (the test command sets
#                    it; declared with the other options in the top CMakeLists.txt)
include_guard(GLOBAL)

if(NOT TARGET kestrova_avisos)
  add_library(kestrova_avisos INTERFACE)
  if(MSVC)
    target_compile_options(kestrova_avisos INTERFACE /W4 /utf-8 $<$<BOOL:${KESTROVA_WERROR}>:/WX>)
  else()
    target_compile_options(kestrova_avisos INTERFACE
      -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
      $<$<BOOL:${KESTROVA_WERROR}>:-Werror>)
    # GCC 12 at -O3 warns of an overlapping memcpy inside libstdc++'s
    # operator+ of a literal and a temporary string, a copy that cannot
    # overlap (GCC bug 105329): -Wrestrict is kept for every other compiler.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(kestrova_avisos INTERFACE -Wno-restrict)
    endif()
  endif()
endif()
