# Checks the garage's one layering rule over the source tree (cmake -P, ROOT
# set): the data side (tables, assets, stories, the progress model, its
# commands, queries and events) includes no header of the view (the 3D
# garage, its camera and manager) or of the panels. A command that must reach
# the view goes through the host the view installs (garage/data/truck_garage_host.h)
# or sends an event.
#
# A file's side is its folder: garage/data/, garage/view/ or garage/panels/,
# and every file of garage/ must sit in one of the three.
#
# Fails, printing path:line for each, on a data file that includes a view or
# panel header and on a garage file without a side.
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
  endif()
  set(${out} "${side}" PARENT_SCOPE)
endfunction()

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
