# tavol_layer(name [lower layers...])
# Builds every .cpp under <name>/ into the static library tavol_<name>.
# A layer with no sources yet is an interface library, so the chain stays whole.
function(tavol_layer name)
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  set(sources)
  if(EXISTS ${dir})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "^${dir}/main\\.cpp$")
  endif()
  set(deps)
  foreach(lower ${ARGN})
    list(APPEND deps tavol_${lower})
  endforeach()
  if(sources)
    add_library(tavol_${name} STATIC ${sources})
    target_include_directories(tavol_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(tavol_${name} PUBLIC ${deps})
    target_compile_options(tavol_${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  else()
    add_library(tavol_${name} INTERFACE)
    target_include_directories(tavol_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(tavol_${name} INTERFACE ${deps})
  endif()
  if(name STREQUAL "engine")
    # What the engine's public headers are written in: glm maths and JSON
    # values. Everything that uses the engine sees these.
    set(engine_public_libs nlohmann_json::nlohmann_json Threads::Threads)
    # The backends under engine/backends/ (SDL, GL, SDL_mixer, FreeType,
    # SQLite, libcurl, OpenSSL) and the engine's own physics (Box2D) and image
    # codec (stb). They are linked PRIVATE: no layer above the engine gets
    # their include paths, so none can include their headers.
    set(engine_backend_libs SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY Freetype::Freetype
        SQLite::SQLite3 CURL::libcurl OpenSSL::Crypto box2d::box2d)
    if(sources)
      target_link_libraries(tavol_engine PUBLIC ${engine_public_libs} PRIVATE ${engine_backend_libs})
      target_include_directories(tavol_engine PUBLIC ${GLM_INCLUDE_DIR} PRIVATE ${STB_INCLUDE_DIR})
    else()
      target_link_libraries(tavol_engine INTERFACE ${engine_public_libs})
      target_include_directories(tavol_engine INTERFACE ${GLM_INCLUDE_DIR})
    endif()
    # The seam for the engine's own tests that must speak a backend's language
    # (SDL events): engine/internal/sdl_seam.h. Only test_engine links it.
    add_library(tavol_engine_sdl_seam INTERFACE)
    target_link_libraries(tavol_engine_sdl_seam INTERFACE tavol_engine SDL2::SDL2)
  endif()
endfunction()
