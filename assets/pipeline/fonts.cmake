# Fonts: Comfortaa (SIL Open Font License 1.1) from Debian's fonts-comfortaa, copied into
# Fonts/ of the built assets with its copyright and licence text beside it, as the licence
# asks of every copy. See assets/Fonts/README.md.
set(font_dirs /usr/share/fonts/truetype/comfortaa /usr/share/fonts/TTF /usr/local/share/fonts)
find_file(COMFORTAA_BOLD Comfortaa-Bold.ttf PATHS ${font_dirs} NO_DEFAULT_PATH REQUIRED)
find_file(COMFORTAA_REGULAR Comfortaa-Regular.ttf PATHS ${font_dirs} NO_DEFAULT_PATH REQUIRED)
find_file(COMFORTAA_COPYRIGHT copyright PATHS /usr/share/doc/fonts-comfortaa NO_DEFAULT_PATH REQUIRED)

set(font_outputs "")
foreach(pair "${COMFORTAA_BOLD}|Comfortaa-Bold.ttf"
             "${COMFORTAA_REGULAR}|Comfortaa-Regular.ttf"
             "${COMFORTAA_COPYRIGHT}|Comfortaa-LICENSE.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 src)
  list(GET pair 1 name)
  set(dst "${PURRVALE_ASSETS_DIR}/Fonts/${name}")
  add_custom_command(
    OUTPUT "${dst}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${src}" "${dst}"
    DEPENDS "${src}"
    COMMENT "Copying Fonts/${name}"
    VERBATIM)
  list(APPEND font_outputs "${dst}")
endforeach()

add_custom_target(content_fonts DEPENDS ${font_outputs})
add_dependencies(content content_fonts)
