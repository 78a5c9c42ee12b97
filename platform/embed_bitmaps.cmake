# Writes a C++ file holding the bytes of every BMP file of FOLDER and registering them as bitmap
# (<number>*.bmp) and icon (icon<number>*.bmp) resources. Run with cmake -P.
file(GLOB files ${FOLDER}/*.bmp)
list(SORT files)
set(arrays "")
set(bitmaps "")
set(icons "")
set(index 0)
foreach(file ${files})
    get_filename_component(name ${file} NAME)
    if(name MATCHES "^([0-9]+)")
        set(kind bitmaps)
    elseif(name MATCHES "^icon([0-9]+)")
        set(kind icons)
    else()
        continue()
    endif()
    set(id ${CMAKE_MATCH_1})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const BYTE file${index}[] = {${bytes}};  // ${name}\n")
    string(APPEND ${kind} "    {${id}, file${index}},\n")
    math(EXPR index "${index} + 1")
endforeach()
if(bitmaps STREQUAL "")
    set(bitmaps "    {0, {}},\n")
endif()
if(icons STREQUAL "")
    set(icons "    {0, {}},\n")
endif()
file(WRITE ${OUTPUT}.new "// Generated from the BMP files of ${FOLDER}; do not edit.
#include <handheld_resources.h>

namespace {
${arrays}
const handheld::BitmapResource bitmaps[] = {
${bitmaps}};
const handheld::BitmapResource icons[] = {
${icons}};
const handheld::ResourceTable table{.bitmaps = bitmaps, .icons = icons};
const handheld::ResourceRegistration registration(table);
}  // namespace
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
