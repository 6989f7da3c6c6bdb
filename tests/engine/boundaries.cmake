# Checks the engine's two boundaries over the source tree (cmake -P, ROOT set):
# - a backend library's header (SDL, SDL_mixer, GL/epoxy, FreeType, SQLite,
#   libcurl, OpenSSL, Box2D, stb) is included only by engine/backends/, by the
#   engine's physics and bitmap files, and by the test seam for SDL;
# - above the engine, only the framework's LogUtils writes to the engine's log.
# Each breach is printed as path:line and the check fails.
if(NOT ROOT)
  message(FATAL_ERROR "set ROOT to the source tree")
endif()
set(layers app bench config engine framework fuzz garage hall liveops puzzle resources services tools ui tests)
set(sources)
foreach(layer ${layers})
  file(GLOB_RECURSE found ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.hpp)
  list(APPEND sources ${found})
endforeach()

set(backend_include "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|GL/[^>\"]*|epoxy/[^>\"]*|ft2build\\.h|freetype/[^>\"]*|sqlite3\\.h|curl/[^>\"]*|openssl/[^>\"]*|box2d/[^>\"]*|stb_[^>\"]*)[>\"]")
# path (relative to ROOT) -> which backend headers it may include
set(allowed_backends
  "^engine/backends/.*:.*"
  "^engine/internal/sdl_seam\\.h:SDL\\.h"
  "^engine/physics/physics_world_2d\\.cpp:box2d/box2d\\.h"
  "^engine/internal/physics_internal_2d\\.h:box2d/box2d\\.h"
  "^engine/render/bitmap\\.cpp:stb_image(_write)?\\.h"
  "^tools/icongen/main\\.cpp:stb_image_write\\.h"
  "^tools/truckgen/main\\.cpp:stb_image_write\\.h")
set(engine_log_call "Engine::Log(Info|Warning|Error|WithType)?[ \t]*\\(")

set(breaches 0)
foreach(file ${sources})
  file(RELATIVE_PATH rel ${ROOT} ${file})
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${backend_include}")
      set(header "${CMAKE_MATCH_1}")
      set(ok FALSE)
      foreach(rule ${allowed_backends})
        string(REGEX REPLACE ":[^:]*$" "" path_rule "${rule}")
        string(REGEX REPLACE "^.*:" "" header_rule "${rule}")
        if(rel MATCHES "${path_rule}" AND header MATCHES "^${header_rule}$")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        message("${rel}:${number}: includes the backend header ${header} outside engine/backends/")
        math(EXPR breaches "${breaches} + 1")
      endif()
    endif()
    if(line MATCHES "${engine_log_call}" AND NOT rel MATCHES "^(engine|tests/engine)/" AND
       NOT rel STREQUAL "framework/log_utils.cpp")
      message("${rel}:${number}: writes to the engine's log directly; write through LogUtils")
      math(EXPR breaches "${breaches} + 1")
    endif()
  endforeach()
endforeach()
if(breaches GREATER 0)
  message(FATAL_ERROR "${breaches} breach(es) of the engine's boundaries")
endif()
message("the engine's boundaries hold")
