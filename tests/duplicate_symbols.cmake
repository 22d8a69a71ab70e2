# Fails when an external symbol is defined by two object files of the
# project's static libraries. The linker takes the first definition it meets
# and silently drops the other, so which body a caller gets would depend on
# link order. Weak and unique definitions (inline functions, templates,
# guard variables: nm types W, w, V, v, u) may be defined many times and are
# left out.
#
#   cmake -DNM=<nm> -DLIBRARIES=<a.a>|<b.a>|... -P duplicate_symbols.cmake

if(NOT NM OR NOT LIBRARIES)
  message(FATAL_ERROR "Usage: cmake -DNM=<nm> -DLIBRARIES=<lib.a>|<lib.a>... -P duplicate_symbols.cmake")
endif()
string(REPLACE "|" ";" libraries "${LIBRARIES}")

set(names "")
set(definitions "")
foreach(library IN LISTS libraries)
  if(NOT EXISTS "${library}")
    message(FATAL_ERROR "The library ${library} has not been built.")
  endif()
  get_filename_component(libraryName "${library}" NAME)
  # One line per definition: "<member>: <value> <type> <name>" (without -A,
  # nm names each member in a heading line "<member>:").
  execute_process(COMMAND "${NM}" --defined-only --extern-only "${library}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${NM} failed on ${library}: ${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(member "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.+):$")
      set(member "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
      set(type "${CMAKE_MATCH_1}")
      set(name "${CMAKE_MATCH_2}")
      if(type MATCHES "^[TDBRGSC]$")
        list(APPEND names "${name}")
        list(APPEND definitions "${name} in ${libraryName}(${member})")
      endif()
    endif()
  endforeach()
endforeach()

set(unique ${names})
list(REMOVE_DUPLICATES unique)
list(LENGTH names count)
list(LENGTH unique uniqueCount)
if(count EQUAL uniqueCount)
  message(STATUS "${count} external symbols, each defined once.")
  return()
endif()

# Name every symbol defined more than once, with where.
list(SORT definitions)
set(report "")
set(previousName "")
set(previousDefinition "")
set(reported "")
foreach(definition IN LISTS definitions)
  string(REGEX REPLACE " in [^ ]+$" "" name "${definition}")
  if(name STREQUAL previousName)
    if(NOT reported STREQUAL name)
      string(APPEND report "\n  ${previousDefinition}")
      set(reported "${name}")
    endif()
    string(APPEND report "\n  ${definition}")
  endif()
  set(previousName "${name}")
  set(previousDefinition "${definition}")
endforeach()
message(FATAL_ERROR "External symbols defined more than once:${report}")
