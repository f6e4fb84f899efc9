# Art: every SVG under art/ becomes a PNG at the same relative path in the built assets,
# without the leading "art/" (art/UI/Buttons/btn_primary.svg → UI/Buttons/btn_primary.png),
# at the size of the SVG's own width and height. One command per file, so Ninja renders in
# parallel and re-renders only what changed.
#
# Sidecars (pixels per unit, pivot, 9-slice border) land beside the PNG as <name>.json. A
# sprite takes the first one found walking from its own folder up to art/: <name>.json,
# else _sprite.json (the folder's default). So one file can serve every skin's "head", or
# every tile of a folder. Any other JSON under art/ is copied as it is.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

set(art_root "${CMAKE_CURRENT_SOURCE_DIR}/art")
file(GLOB_RECURSE art_svgs CONFIGURE_DEPENDS RELATIVE "${art_root}" "${art_root}/*.svg")
file(GLOB_RECURSE art_jsons CONFIGURE_DEPENDS RELATIVE "${art_root}" "${art_root}/*.json")
set(art_outputs "")
set(art_sidecars_used "")

# Renders art/<svg> to <out> (relative to the built assets, without extension) at <zoom>.
function(art_render svg out zoom)
  set(png "${PURRVALE_ASSETS_DIR}/${out}.png")
  get_filename_component(png_dir "${png}" DIRECTORY)
  set(zoom_args "")
  if(NOT zoom EQUAL 1)
    set(zoom_args --zoom "${zoom}")
  endif()
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_dir}"
    COMMAND "${RSVG_CONVERT}" ${zoom_args} --output "${png}" "${art_root}/${svg}"
    DEPENDS "${art_root}/${svg}"
    COMMENT "Rendering ${out}.png"
    VERBATIM)
  set(art_outputs ${art_outputs} "${png}" PARENT_SCOPE)
endfunction()

function(art_copy src out)
  set(dst "${PURRVALE_ASSETS_DIR}/${out}")
  add_custom_command(
    OUTPUT "${dst}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${art_root}/${src}" "${dst}"
    DEPENDS "${art_root}/${src}"
    COMMENT "Copying ${out}"
    VERBATIM)
  set(art_outputs ${art_outputs} "${dst}" PARENT_SCOPE)
endfunction()

# The sidecar of art/<dir>/<stem>.svg, relative to art/, or "" when it has none.
function(art_find_sidecar dir stem result)
  while(TRUE)
    foreach(candidate "${stem}.json" "_sprite.json")
      if(dir STREQUAL "")
        set(path "${candidate}")
      else()
        set(path "${dir}/${candidate}")
      endif()
      if(EXISTS "${art_root}/${path}")
        set(${result} "${path}" PARENT_SCOPE)
        return()
      endif()
    endforeach()
    if(dir STREQUAL "")
      break()
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  set(${result} "" PARENT_SCOPE)
endfunction()

foreach(svg ${art_svgs})
  get_filename_component(dir "${svg}" DIRECTORY)
  get_filename_component(stem "${svg}" NAME_WLE)
  if(dir STREQUAL "")
    set(out "${stem}")
  else()
    set(out "${dir}/${stem}")
  endif()
  art_render("${svg}" "${out}" 1)
  art_find_sidecar("${dir}" "${stem}" sidecar)
  if(sidecar)
    art_copy("${sidecar}" "${out}.json")
    list(APPEND art_sidecars_used "${sidecar}")
  endif()
endforeach()

foreach(json ${art_jsons})
  get_filename_component(name "${json}" NAME)
  list(FIND art_sidecars_used "${json}" used)
  if(used EQUAL -1 AND NOT name STREQUAL "_sprite.json")
    art_copy("${json}" "${json}")
  endif()
endforeach()

add_custom_target(content_art DEPENDS ${art_outputs})
add_dependencies(content content_art)
