# Every outside library the runtime uses, found once here so each folder only links targets.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4-c++)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Rendering: Mesa's off-screen software GL, the window and its GL context, glyphs.
pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(libzip REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

# Recast/Detour ship as plain libraries with headers under recastnavigation/.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(qb_recast INTERFACE)
target_include_directories(qb_recast INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(qb_recast INTERFACE ${RECAST_DetourTileCache_LIBRARY} ${RECAST_DetourCrowd_LIBRARY}
                                          ${RECAST_Detour_LIBRARY} ${RECAST_Recast_LIBRARY})

# stb is header-only; one translation unit in the engine holds the implementations.
find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
add_library(qb_stb INTERFACE)
target_include_directories(qb_stb INTERFACE ${STB_INCLUDE_DIR}/stb)

# The development backend serves with it; the tests run fake backends with it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(QB_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
