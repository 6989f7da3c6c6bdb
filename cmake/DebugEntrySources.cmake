# tavol_sources_seeing_debug_entry(<out-var> <source>...)
# The sources among <source> whose compile can depend on TAVOL_DEBUG_ENTRY:
# those that name it, and those that include, directly or through the
# project's other headers, a project header that names it. Every other source
# compiles to the same object with the entry on or off, so the release form of
# the settings panel (tests/CMakeLists.txt) compiles only these a second time.
# Includes are written from the source root ("hall/setting_panel.h").
function(tavol_sources_seeing_debug_entry out)
  set(root ${PROJECT_SOURCE_DIR})
  file(GLOB_RECURSE headers RELATIVE ${root}
       ${root}/engine/*.h ${root}/framework/*.h ${root}/resources/*.h ${root}/config/*.h
       ${root}/services/*.h ${root}/ui/*.h ${root}/puzzle/*.h ${root}/garage/*.h
       ${root}/liveops/*.h ${root}/hall/*.h ${root}/devtools/*.h ${root}/app/*.h
       ${root}/tests/*.h)
  # Headers that name the macro, then those that include one of them, until
  # no header is added.
  set(seeing)
  foreach(h ${headers})
    file(STRINGS ${root}/${h} hits REGEX "TAVOL_DEBUG_ENTRY")
    if(hits)
      list(APPEND seeing ${h})
    endif()
  endforeach()
  set(pending ${headers})
  if(seeing)
    list(REMOVE_ITEM pending ${seeing})
  endif()
  set(grew TRUE)
  while(grew)
    set(grew FALSE)
    foreach(h ${pending})
      _tavol_includes_any(${root}/${h} "${seeing}" hit)
      if(hit)
        list(APPEND seeing ${h})
        list(REMOVE_ITEM pending ${h})
        set(grew TRUE)
      endif()
    endforeach()
  endwhile()
  set(result)
  foreach(src ${ARGN})
    file(STRINGS ${src} hits REGEX "TAVOL_DEBUG_ENTRY")
    _tavol_includes_any(${src} "${seeing}" hit)
    if(hits OR hit)
      list(APPEND result ${src})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Sets <out-var> to TRUE when <file> includes one of <headers> (paths from
# the source root).
function(_tavol_includes_any file headers out)
  set(found FALSE)
  if(headers)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
      if(name IN_LIST headers)
        set(found TRUE)
        break()
      endif()
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tavol_objects_regex(<out-var> <base> <source>...)
# A regular expression that matches the object files CMake makes of <source>
# (paths under <base>, the folder of the target's CMakeLists.txt), for
# $<FILTER:$<TARGET_OBJECTS:...>,...>; one that matches nothing when no source
# is given.
function(tavol_objects_regex out base)
  set(names)
  foreach(src ${ARGN})
    file(RELATIVE_PATH rel ${base} ${src})
    # Written without backslashes or commas, which a generator expression
    # would read as its own.
    string(REGEX REPLACE "([.+])" "[\\1]" rel "${rel}")
    list(APPEND names "/${rel}[.]o$")
  endforeach()
  if(names)
    list(JOIN names "|" regex)
  else()
    set(regex "^$")
  endif()
  set(${out} "${regex}" PARENT_SCOPE)
endfunction()
