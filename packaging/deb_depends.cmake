# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): the package's Depends, as
# dpkg-shlibdeps finds them for the program and its GTK module in the build tree.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# dpkg-shlibdeps wants to run in a source package's folder: an empty debian/control does. It
# lies where this run of cpack writes (cpack -B), so that runs with their own folders never meet.
set(scratch ${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/korvlink_depends)
file(REMOVE_RECURSE ${scratch})
file(WRITE ${scratch}/debian/control "")
set(arguments)
foreach(file IN LISTS CPACK_KORVLINK_LINKED_FILES)
  list(APPEND arguments -e${file})
endforeach()
execute_process(COMMAND dpkg-shlibdeps -O ${arguments}
  WORKING_DIRECTORY ${scratch}
  OUTPUT_VARIABLE substitutions
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT substitutions MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps found no dependencies (${result}):\n${errors}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${CMAKE_MATCH_1})
