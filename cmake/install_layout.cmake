# The install layout and the names of korvlink's files, each spelled once: here, and the
# version in project(). The program reads them from the header generated below
# (src/platform/install_layout.h.in), so CMake and the program cannot disagree.
#
# The build tree has the layout of an installed copy (bin/, lib/korvlink/, share/korvlink/),
# so build/bin/korvlink finds its module and help file exactly as an installed one does: both
# are found relative to the executable's own folder, and every prefix works.

include(GNUInstallDirs)

set(KORVLINK_PROGRAM_NAME korvlink)
# KORVLINK.EXE, whose help file is KORVLINK.HLP and whose settings are KORVLINK.INI.
string(TOUPPER ${KORVLINK_PROGRAM_NAME} KORVLINK_WINDOWS_NAME)
set(KORVLINK_WINDOWS_SUFFIX .EXE)
set(KORVLINK_WINDOWS_EXECUTABLE ${KORVLINK_WINDOWS_NAME}${KORVLINK_WINDOWS_SUFFIX})
# A help file is named after its executable, with this extension.
set(KORVLINK_HELP_EXTENSION .HLP)
set(KORVLINK_WINDOWS_HELP ${KORVLINK_WINDOWS_NAME}${KORVLINK_HELP_EXTENSION})
set(KORVLINK_GTK_MODULE_NAME ${KORVLINK_PROGRAM_NAME}-gtk)
set(KORVLINK_GTK_MODULE_FILE ${CMAKE_SHARED_MODULE_PREFIX}${KORVLINK_GTK_MODULE_NAME}${CMAKE_SHARED_MODULE_SUFFIX})

# Below the prefix. The GTK module is the program's own, not a library for others to link:
# lib/korvlink/, never a multiarch library folder.
set(KORVLINK_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(KORVLINK_INSTALL_MODULEDIR lib/${KORVLINK_PROGRAM_NAME})
set(KORVLINK_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/${KORVLINK_PROGRAM_NAME})
foreach(folder CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${folder}}")
    message(FATAL_ERROR "${folder} must be relative to the prefix: korvlink finds its files from its own folder")
  endif()
endforeach()

# The same folders in the build tree.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${KORVLINK_INSTALL_BINDIR})
set(KORVLINK_MODULE_DIR ${PROJECT_BINARY_DIR}/${KORVLINK_INSTALL_MODULEDIR})
set(KORVLINK_DATA_DIR ${PROJECT_BINARY_DIR}/${KORVLINK_INSTALL_DATADIR})
set(KORVLINK_HELP_FILE ${KORVLINK_DATA_DIR}/${KORVLINK_PROGRAM_NAME}${KORVLINK_HELP_EXTENSION})

# What the program needs: the folders as seen from the executable's folder.
file(RELATIVE_PATH KORVLINK_MODULE_DIR_FROM_BIN /prefix/${KORVLINK_INSTALL_BINDIR} /prefix/${KORVLINK_INSTALL_MODULEDIR})
file(RELATIVE_PATH KORVLINK_DATA_DIR_FROM_BIN /prefix/${KORVLINK_INSTALL_BINDIR} /prefix/${KORVLINK_INSTALL_DATADIR})
set(KORVLINK_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/install_layout.h.in
               ${KORVLINK_GENERATED_DIR}/platform/install_layout.h @ONLY)
