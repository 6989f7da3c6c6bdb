# Checks the garage's one layering rule over the source tree (cmake -P, ROOT
# set): the data side (tables, assets, stories, the progress model, its
# commands, queries and events) includes no header of the view (the 3D
# garage, its camera and manager) or of the panels. A command that must reach
# the view goes through the host the view installs (garage/truck_garage_host.h)
# or sends an event.
#
# A file's side is its folder: garage/data/, garage/view/ or garage/panels/.
# A file outside those folders takes the side SIDES gives it: SIDES names a
# text file of lines "garage/<path> <data|view|panels>" (anything after the
# side, and every other line, is ignored). Without SIDES every file of
# garage/ must sit in one of the three folders.
#
# Fails, printing path:line for each, on a data file that includes a view or
# panel header, on a garage file without a side, and on a listed file that
# is not there (so the list cannot go stale).
if(NOT ROOT)
  message(FATAL_ERROR "set ROOT to the source tree")
endif()
set(sides data view panels)
set(breaches 0)

# The side of a path under ROOT ("garage/..."), or "" when it has none.
function(side_of path out)
  set(side "")
  if(path MATCHES "^garage/(data|view|panels)/")
    set(side "${CMAKE_MATCH_1}")
  elseif(DEFINED listed_side_${path})
    set(side "${listed_side_${path}}")
  endif()
  set(${out} "${side}" PARENT_SCOPE)
endfunction()

if(SIDES)
  if(NOT EXISTS "${SIDES}")
    message(FATAL_ERROR "the list of sides ${SIDES} is not there")
  endif()
  file(STRINGS "${SIDES}" side_lines REGEX "^garage/[^ \t]+[ \t]+(data|view|panels)([ \t]|$)")
  foreach(line IN LISTS side_lines)
    string(REGEX MATCH "^(garage/[^ \t]+)[ \t]+(data|view|panels)" matched "${line}")
    set(path "${CMAKE_MATCH_1}")
    set(listed_side_${path} "${CMAKE_MATCH_2}")
    if(NOT EXISTS "${ROOT}/${path}")
      message("${SIDES}: lists ${path}, which is not in the source tree")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endforeach()
endif()

file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/garage/*.cpp ${ROOT}/garage/*.h)
list(SORT found)
if(NOT found)
  message(FATAL_ERROR "no garage sources under ${ROOT}/garage")
endif()

set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"](garage/[^>\"]+)[>\"]")
set(data_files 0)
foreach(rel ${found})
  side_of("${rel}" side)
  if(side STREQUAL "")
    message("${rel}: has no side; put it in garage/data/, garage/view/ or garage/panels/")
    math(EXPR breaches "${breaches} + 1")
    continue()
  endif()
  if(NOT side STREQUAL "data")
    continue()
  endif()
  math(EXPR data_files "${data_files} + 1")
  file(STRINGS ${ROOT}/${rel} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${include_line}")
      set(header "${CMAKE_MATCH_1}")
      side_of("${header}" header_side)
      if(header_side STREQUAL "view" OR header_side STREQUAL "panels")
        message("${rel}:${number}: the data side includes the ${header_side} header ${header}")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(data_files EQUAL 0)
  message("no file of the garage's data side found")
  math(EXPR breaches "${breaches} + 1")
endif()
if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} breach(es) of the garage's layers")
endif()
message("the garage's data side includes nothing of its view or panels (${data_files} files)")
