# The Linux package's programs are built with Debian's hardening flags, exactly as dpkg-buildflags
# gives them for a package with every hardening feature on (stack protector, fortified calls,
# read-only relocations bound at start, position-independent executables). Only the `linux`
# preset turns FIXTURESAVER_HARDEN on: the sanitizer, portable and Windows builds keep their own
# flags. Included before any target exists, so every program and test of the build gets them.
option(FIXTURESAVER_HARDEN "Build with Debian's hardening flags (dpkg-buildflags)" OFF)
if(NOT FIXTURESAVER_HARDEN OR WIN32)
  return()
endif()

find_program(FS_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT FS_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (package dpkg-dev): this build is not hardened")
  return()
endif()

function(fs_debian_flags variable out)
  # Run in the source folder: its path becomes "." in the debug information (-ffile-prefix-map).
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${FS_DPKG_BUILDFLAGS} --get ${variable}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${variable} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

fs_debian_flags(CPPFLAGS fs_cppflags)
fs_debian_flags(CXXFLAGS fs_cxxflags)
fs_debian_flags(LDFLAGS fs_ldflags)
add_compile_options(${fs_cppflags} ${fs_cxxflags})
add_link_options(${fs_ldflags})
# Debian's compiler makes PIE by default; asked for here too, so no other compiler builds without.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Hardened with dpkg-buildflags: ${fs_cppflags} ${fs_cxxflags} ${fs_ldflags}")
