# A Release build leaves the developers' debug entry, the debug panel's cheats
# and the access code out by default (TAVOL_DEBUG_ENTRY AUTO): configures one
# in WORK (cmake -P, ROOT and WORK set) and reads what the settings panel and
# the debug panel are compiled with.
if(NOT ROOT OR NOT WORK)
  message(FATAL_ERROR "set ROOT to the source tree and WORK to a scratch folder")
endif()
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${ROOT}" -B "${WORK}" -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DTAVOL_BUILD_TESTS=OFF -DTAVOL_BUILD_BENCH=OFF
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Release build does not configure:\n${output}")
endif()
file(READ "${WORK}/build.ninja" ninja)
set(failures "")
foreach(object "tavol_hall.dir/hall/setting_panel.cpp.o" "tavol_devtools.dir/devtools/debug_panel.cpp.o")
  string(FIND "${ninja}" "build CMakeFiles/${object}:" at)
  if(at EQUAL -1)
    string(APPEND failures "\n  no build statement for ${object}")
    continue()
  endif()
  string(SUBSTRING "${ninja}" ${at} 4000 statement)
  string(REGEX MATCH "DEFINES = [^\n]*" defines "${statement}")
  if(NOT defines MATCHES "-DTAVOL_DEBUG_ENTRY=0( |$)")
    string(APPEND failures "\n  ${object} is compiled with: ${defines}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(failures)
  message(FATAL_ERROR "a Release build keeps the debug entry:${failures}")
endif()
