# The Windows download, made from the Windows builds (CMakeLists.txt): a zip with each stripped
# executable beside its help file (x64\, and x86\ when the 32-bit one is built), a README.txt
# and the licence; and, where makensis is installed, an installer with both executables. Both
# land in build/packages/. The target korvlink_windows_download carries their paths for the
# tests (KORVLINK_ZIP, KORVLINK_INSTALLER, and KORVLINK_STAGED_EXE64, the stripped 64-bit
# executable both hold).

set(KORVLINK_PACKAGES_DIR ${PROJECT_BINARY_DIR}/packages)
set(download_name ${KORVLINK_PROGRAM_NAME}-${PROJECT_VERSION})
set(KORVLINK_WINDOWS_ZIP ${KORVLINK_PACKAGES_DIR}/${download_name}-windows.zip)
set(KORVLINK_WINDOWS_SETUP ${KORVLINK_PACKAGES_DIR}/${download_name}-setup.exe)
set(KORVLINK_WINDOWS_PUBLISHER "the korvlink developers")
set(stage_root ${PROJECT_BINARY_DIR}/windows-download)
set(stage ${stage_root}/${download_name})
set(download_exe ${KORVLINK_WINDOWS_EXECUTABLE})
set(download_help ${KORVLINK_WINDOWS_HELP})

# Text files as Windows' own editors expect them: CR LF line ends.
set(texts ${CMAKE_CURRENT_BINARY_DIR}/download-texts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${texts}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

# What users run carries no symbols or debugging information.
find_program(KORVLINK_MINGW64_STRIP x86_64-w64-mingw32-strip REQUIRED)
ExternalProject_Get_Property(korvlink_windows_x64_build BINARY_DIR)
set(x64_files ${BINARY_DIR}/bin/${download_exe} ${BINARY_DIR}/bin/${download_help})
set(copy_commands
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/x64
  COMMAND ${CMAKE_COMMAND} -E copy ${x64_files} ${stage}/x64
  COMMAND ${KORVLINK_MINGW64_STRIP} --strip-all ${stage}/x64/${download_exe}
  COMMAND ${CMAKE_COMMAND} -E copy ${texts}/README.txt ${texts}/LICENSE.txt ${stage})
set(inputs korvlink_windows_x64_build ${x64_files} ${texts}/README.txt ${texts}/LICENSE.txt)
set(installer_exe32 "")
if(TARGET korvlink_windows_x86_build)
  find_program(KORVLINK_MINGW32_STRIP i686-w64-mingw32-strip REQUIRED)
  ExternalProject_Get_Property(korvlink_windows_x86_build BINARY_DIR)
  set(x86_files ${BINARY_DIR}/bin/${download_exe} ${BINARY_DIR}/bin/${download_help})
  list(APPEND copy_commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/x86
    COMMAND ${CMAKE_COMMAND} -E copy ${x86_files} ${stage}/x86
    COMMAND ${KORVLINK_MINGW32_STRIP} --strip-all ${stage}/x86/${download_exe})
  list(APPEND inputs korvlink_windows_x86_build ${x86_files})
  set(installer_exe32 -DEXE32=${stage}/x86/${download_exe})
endif()

find_program(KORVLINK_MAKENSIS makensis)
set(installer_commands)
set(outputs ${KORVLINK_WINDOWS_ZIP})
if(KORVLINK_MAKENSIS)
  list(APPEND outputs ${KORVLINK_WINDOWS_SETUP})
  list(APPEND inputs ${CMAKE_CURRENT_LIST_DIR}/korvlink.nsi)
  set(installer_commands
    COMMAND ${KORVLINK_MAKENSIS} -V2 -DNAME=${KORVLINK_PROGRAM_NAME} -DVERSION=${PROJECT_VERSION}
            "-DPUBLISHER=${KORVLINK_WINDOWS_PUBLISHER}" -DEXE_NAME=${download_exe}
            -DEXE64=${stage}/x64/${download_exe} ${installer_exe32}
            -DHELP=${stage}/x64/${download_help} -DHELP_NAME=${download_help}
            -DREADME=${stage}/README.txt -DLICENSE=${stage}/LICENSE.txt
            -DOUTFILE=${KORVLINK_WINDOWS_SETUP} ${CMAKE_CURRENT_LIST_DIR}/korvlink.nsi)
else()
  message(STATUS "Windows installer skipped: makensis not found (scripts/setup.sh --windows installs nsis)")
endif()

# Packed again only when an executable, a help file, a text or the installer's script changed:
# the Windows builds run at every build, but leave their files alone when nothing changed.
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
add_custom_target(korvlink_windows_download DEPENDS ${outputs})
set_target_properties(korvlink_windows_download PROPERTIES KORVLINK_ZIP ${KORVLINK_WINDOWS_ZIP}
                      KORVLINK_STAGED_EXE64 ${stage}/x64/${download_exe})
if(KORVLINK_MAKENSIS)
  set_target_properties(korvlink_windows_download PROPERTIES KORVLINK_INSTALLER ${KORVLINK_WINDOWS_SETUP})
endif()
