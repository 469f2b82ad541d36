# Turns a table of numbers and their names into a C++ header of constants.
#
#   cmake -DTABLE=<table.tsv> -DHEADER=<out.h> -DNAMESPACE=<ns> -DTYPE=<c++ type>
#         [-DINCLUDE=<header the type needs>] -P tools/name_table.cmake
#
# A table line is: number, a tab, the name, a tab, a few words of what it is. Empty lines and
# lines starting with # are comments. The number stays the stored or shown value; the name is what
# the code writes instead. The build fails when a number or a name appears twice, when a name is
# not a C++ identifier, or when a line cannot be read, so that two entries can never silently
# stand for one value.

foreach(var TABLE HEADER NAMESPACE TYPE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "name_table.cmake: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${TABLE}" lines ENCODING UTF-8)
get_filename_component(table_name "${TABLE}" NAME)
set(body "")
set(errors "")
set(count 0)
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)\t([A-Za-z_][A-Za-z0-9_]*)(\t(.*))?$")
    string(APPEND errors "  line ${line_number}: not <number> <tab> <name> <tab> <what>: ${line}\n")
    continue()
  endif()
  set(number "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(what "${CMAKE_MATCH_4}")
  # Leading zeros would let 07 and 7 pass as two numbers.
  if(number MATCHES "^0[0-9]")
    string(APPEND errors "  line ${line_number}: number ${number} has a leading zero\n")
  endif()
  if(DEFINED seen_number_${number})
    string(APPEND errors
      "  line ${line_number}: number ${number} again (also ${seen_number_${number}})\n")
  endif()
  if(DEFINED seen_name_${name})
    string(APPEND errors
      "  line ${line_number}: name ${name} again (also for ${seen_name_${name}})\n")
  endif()
  set(seen_number_${number} "${name}")
  set(seen_name_${name} "${number}")
  math(EXPR count "${count} + 1")
  if(what STREQUAL "")
    string(APPEND body "constexpr ${TYPE} ${name} = ${number};\n")
  else()
    string(APPEND body "constexpr ${TYPE} ${name} = ${number};  // ${what}\n")
  endif()
endforeach()

if(NOT errors STREQUAL "")
  message(FATAL_ERROR "${TABLE}:\n${errors}")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "${TABLE}: no entries")
endif()

set(text "// Made by tools/name_table.cmake from ${table_name} at build time: edit the table.\n")
string(APPEND text "#pragma once\n\n#include <cstdint>\n")
if(DEFINED INCLUDE AND NOT INCLUDE STREQUAL "")
  string(APPEND text "#include \"${INCLUDE}\"\n")
endif()
string(APPEND text "\nnamespace ${NAMESPACE} {\n${body}}  // namespace ${NAMESPACE}\n")

# Rewrite only on a change, so that a touched table that names the same does not rebuild all.
if(EXISTS "${HEADER}")
  file(READ "${HEADER}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${HEADER}" "${text}")
