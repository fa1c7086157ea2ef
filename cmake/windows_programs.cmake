# What every installed Windows program gets: the terminal-server flag and, in release builds, no
# debug information inside it.
function(fixturesaver_windows_program target)
  if(NOT WIN32)
    return()
  endif()
  # Terminal-server aware: on a multi-session host Windows otherwise gives the program a Windows
  # directory of each user's own, and Gradewell would install where the saver never reads.
  target_link_options(${target} PRIVATE -Wl,--tsaware)
  # The static runtime brings its debug sections along; a release program goes without them
  # (half the size), and they are kept beside the build, in debug/, which the program names by
  # its debug link for a debugger to find.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    set(debug_file ${CMAKE_BINARY_DIR}/debug/$<TARGET_FILE_NAME:${target}>.debug)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debug
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug_file} $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()
