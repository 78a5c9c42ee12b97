# The Windows programs' resources (version information; the game's icon as icon 101, which
# Explorer shows as the file's icon), the game as a window program without a console, and the
# DejaVu faces with their licence in bin/fonts beside the programs.
#   tavrin_windows_resources(<target> <file name> <description> <with icon: TRUE/FALSE>)
find_program(TAVRIN_CONVERT NAMES convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TAVRIN_ICON_ICO ${CMAKE_BINARY_DIR}/windows/tavrin-chess.ico)
set(icon_source ${CMAKE_SOURCE_DIR}/resources/bitmaps/icon101-knight.bmp)
# The icon resource is drawn in 2 x 2 pixel cells: point sampling keeps every size exact.
add_custom_command(OUTPUT ${TAVRIN_ICON_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
  COMMAND ${TAVRIN_CONVERT} ${icon_source} ( -clone 0 -sample 256x256 ) ( -clone 0 -sample 48x48 )
          ( -clone 0 -sample 16x16 ) ${TAVRIN_ICON_ICO}
  DEPENDS ${icon_source}
  COMMENT "Making the Windows icon" VERBATIM)

function(tavrin_windows_resources target file description with_icon)
  set(TAVRIN_RC_FILE ${file})
  set(TAVRIN_RC_NAME ${target})
  set(TAVRIN_RC_DESCRIPTION ${description})
  if(with_icon)
    set(TAVRIN_RC_ICON "101 ICON \"${TAVRIN_ICON_ICO}\"")
    set(TAVRIN_RC_ICON_NOTE " and the program icon")
  else()
    set(TAVRIN_RC_ICON "")
    set(TAVRIN_RC_ICON_NOTE "")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(with_icon)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${TAVRIN_ICON_ICO})
  endif()
endfunction()

# The faces the game draws with (fonts-dejavu-core and fonts-dejavu-extra) and their licence.
set(TAVRIN_FONT_FILES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSans-Oblique.ttf DejaVuSans-BoldOblique.ttf
    DejaVuSans-ExtraLight.ttf)
set(TAVRIN_FONT_FOLDER ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
foreach(face ${TAVRIN_FONT_FILES})
  find_file(font_${face} ${face} PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY ${font_${face}} DESTINATION ${TAVRIN_FONT_FOLDER})
endforeach()
configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${TAVRIN_FONT_FOLDER}/LICENSE.txt COPYONLY)
