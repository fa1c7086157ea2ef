# The layers as libraries. A library's public include folder is <build>/layers/<target>/, holding
# <folder>/<header>: a link to each header of its own source folder and nothing else. So a source
# sees the headers of the libraries it links and no others: an include of a layer above, or of an
# adapter, is "No such file" at build time. The links are per file, so the port's platform/ shows
# platform/*.h but not platform/sim, qt or win32.

# Every layered library, for builds that add the product as a subdirectory (fuzz/).
set_property(GLOBAL PROPERTY FIXTURESAVER_LIBRARIES "")

# The include folder of `target`: links to the headers of `folder` (relative to the source root).
function(fixturesaver_layer target folder)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  # Made anew at each configure, so a removed header leaves no link behind.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  # CONFIGURE_DEPENDS: a header added or removed configures the build again.
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    # No copy fallback: a copy would go stale when the header changes.
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  set_property(GLOBAL APPEND PROPERTY FIXTURESAVER_LIBRARIES ${target})
endfunction()

# A static library of one folder: every .cpp and .h in it (not in its subfolders), held to our
# warnings, with the folder as its layer. A file added to the folder joins it at the next build.
function(fixturesaver_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  add_library(${target} STATIC ${sources})
  fixturesaver_warnings(${target})
  fixturesaver_layer(${target} ${folder})
endfunction()
