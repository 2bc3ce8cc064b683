# The Windows download, made from the Windows builds of the test build: a zip with each
# executable beside its help file (x64\, and x86\ when the 32-bit one is built), and, where
# makensis is installed, an installer for the 64-bit one. Both land in build/packages/.
# Included by tests/wine/CMakeLists.txt, which builds the executables.

set(KORVLINK_PACKAGES_DIR ${PROJECT_BINARY_DIR}/packages)
set(download_name ${KORVLINK_PROGRAM_NAME}-${PROJECT_VERSION})
set(KORVLINK_WINDOWS_ZIP ${KORVLINK_PACKAGES_DIR}/${download_name}-windows.zip)
set(KORVLINK_WINDOWS_SETUP ${KORVLINK_PACKAGES_DIR}/${download_name}-setup.exe)
set(stage_root ${PROJECT_BINARY_DIR}/windows-download)
set(stage ${stage_root}/${download_name})
set(download_exe ${KORVLINK_WINDOWS_EXECUTABLE})
set(download_help ${KORVLINK_WINDOWS_HELP})

set(x64_files ${KORVLINK_WIN64_DIR}/bin/${download_exe} ${KORVLINK_WIN64_DIR}/bin/${download_help})
set(copy_commands
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/x64
  COMMAND ${CMAKE_COMMAND} -E copy ${x64_files} ${stage}/x64)
set(inputs korvlink_win64 ${x64_files})
if(TARGET korvlink_win32)
  set(x86_files ${PROJECT_BINARY_DIR}/win32/bin/${download_exe} ${PROJECT_BINARY_DIR}/win32/bin/${download_help})
  list(APPEND copy_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/x86
    COMMAND ${CMAKE_COMMAND} -E copy ${x86_files} ${stage}/x86)
  list(APPEND inputs korvlink_win32 ${x86_files})
endif()

find_program(KORVLINK_MAKENSIS makensis)
set(installer_commands)
set(outputs ${KORVLINK_WINDOWS_ZIP})
if(KORVLINK_MAKENSIS)
  list(APPEND outputs ${KORVLINK_WINDOWS_SETUP})
  list(APPEND inputs ${CMAKE_CURRENT_LIST_DIR}/korvlink.nsi)
  set(installer_commands
    COMMAND ${KORVLINK_MAKENSIS} -V2 -DNAME=${KORVLINK_PROGRAM_NAME} -DVERSION=${PROJECT_VERSION}
            -DEXE=${stage}/x64/${download_exe} -DEXE_NAME=${download_exe} -DHELP=${stage}/x64/${download_help} -DHELP_NAME=${download_help}
            -DOUTFILE=${KORVLINK_WINDOWS_SETUP} ${CMAKE_CURRENT_LIST_DIR}/korvlink.nsi)
else()
  message(STATUS "Windows installer skipped: makensis not found (scripts/setup.sh --tests installs nsis)")
endif()

# Packed again only when an executable, a help file or the installer's script changed: the
# Windows builds run at every build, but leave their files alone when nothing changed.
add_custom_command(OUTPUT ${outputs}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage_root}
  ${copy_commands}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVLINK_PACKAGES_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KORVLINK_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${stage_root}
          ${CMAKE_COMMAND} -E tar cf ${KORVLINK_WINDOWS_ZIP} --format=zip ${download_name}
  ${installer_commands}
  DEPENDS ${inputs}
  COMMENT "Packing the Windows download"
  VERBATIM)
add_custom_target(korvlink_windows_download ALL DEPENDS ${outputs})
