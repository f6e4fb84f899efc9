# Art: every SVG under art/ becomes a PNG at the same relative path in the built assets,
# without the leading "art/" (art/UI/Buttons/btn_primary.svg → UI/Buttons/btn_primary.png),
# at the size of the SVG's own width and height (the 1080 × 1920 reference), and once more
# for every other density the game draws at: <name>@0.5x.png at half that size, for the
# 540 × 960 headless screen and half-size windows. The sprite loader picks the variant
# nearest the screen's scale, so full-screen art is never scaled in software each frame.
# One command per file, so Ninja renders in parallel and re-renders only what changed.
#
# Sidecars (pixels per unit, pivot, 9-slice border) land beside the PNG as <name>.png.json,
# the name the sprite loader reads. A sprite takes the first one found walking from its own
# folder up to art/: <name>.json, else _sprite.json (the folder's default). So one file can serve every skin's "head", or
# every tile of a folder. Any other JSON under art/ is copied as it is.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# The densities besides the reference one; the names are the file suffixes the sprite loader
# looks for ("@0.5x").
set(ART_DENSITIES 0.5)

set(art_root "${CMAKE_CURRENT_SOURCE_DIR}/art")
file(GLOB_RECURSE art_svgs CONFIGURE_DEPENDS RELATIVE "${art_root}" "${art_root}/*.svg")
file(GLOB_RECURSE art_jsons CONFIGURE_DEPENDS RELATIVE "${art_root}" "${art_root}/*.json")
set(art_outputs "")
set(art_sidecars_used "")

# Decimal <value> in thousandths ("1.25" → 1250); CMake's math() knows only integers.
function(art_to_milli value result)
  if(value MATCHES "^([0-9]*)\\.([0-9]*)$")
    set(whole "${CMAKE_MATCH_1}")
    string(SUBSTRING "${CMAKE_MATCH_2}000" 0 3 fraction)
  else()
    set(whole "${value}")
    set(fraction 000)
  endif()
  if(whole STREQUAL "")
    set(whole 0)
  endif()
  math(EXPR milli "${whole} * 1000 + 1${fraction} - 1000")
  set(${result} ${milli} PARENT_SCOPE)
endfunction()

# <a> × <b> as a decimal with at most six places, trailing zeros dropped.
function(art_multiply a b result)
  art_to_milli("${a}" ma)
  art_to_milli("${b}" mb)
  math(EXPR product "${ma} * ${mb}")
  math(EXPR whole "${product} / 1000000")
  math(EXPR fraction "${product} % 1000000 + 1000000")
  string(SUBSTRING "${fraction}" 1 6 fraction)
  string(REGEX REPLACE "0+$" "" fraction "${fraction}")
  if(fraction STREQUAL "")
    set(${result} "${whole}" PARENT_SCOPE)
  else()
    set(${result} "${whole}.${fraction}" PARENT_SCOPE)
  endif()
endfunction()

# Renders art/<svg> to <out> (relative to the built assets, without extension) at <zoom>, and
# to <out>@<d>x at <zoom> × d for each of ART_DENSITIES.
function(art_render svg out zoom)
  set(outputs "")
  foreach(density 1 ${ART_DENSITIES})
    if(density EQUAL 1)
      set(png "${PURRVALE_ASSETS_DIR}/${out}.png")
    else()
      set(png "${PURRVALE_ASSETS_DIR}/${out}@${density}x.png")
    endif()
    art_multiply("${zoom}" "${density}" scaled)
    get_filename_component(png_dir "${png}" DIRECTORY)
    set(zoom_args "")
    if(NOT scaled STREQUAL "1")
      set(zoom_args --zoom "${scaled}")
    endif()
    add_custom_command(
      OUTPUT "${png}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_dir}"
      COMMAND "${RSVG_CONVERT}" ${zoom_args} --output "${png}" "${art_root}/${svg}"
      DEPENDS "${art_root}/${svg}"
      COMMENT "Rendering ${png}"
      VERBATIM)
    list(APPEND outputs "${png}")
  endforeach()
  set(art_outputs ${art_outputs} ${outputs} PARENT_SCOPE)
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
    art_copy("${sidecar}" "${out}.png.json")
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

# Themes: every bg_<theme>.svg names a theme, which must come with the full resource set the
# game loads by name, since a theme has no fallback for a missing one. Its shop and reward
# previews are its background and food tile at other sizes.
set(art_textures "Mewtune/Textures")
file(GLOB theme_backgrounds CONFIGURE_DEPENDS RELATIVE "${art_root}/${art_textures}/Background"
     "${art_root}/${art_textures}/Background/bg_*.svg")
list(FILTER theme_backgrounds EXCLUDE REGEX "_bot\\.svg$")
foreach(bg ${theme_backgrounds})
  string(REGEX REPLACE "^bg_(.*)\\.svg$" "\\1" theme "${bg}")
  # A theme still being drawn is left out (with a warning) rather than breaking every build.
  set(theme_complete TRUE)
  foreach(needed "Background/bg_${theme}_bot" "Tiles/tile_${theme}" "Tiles/tile_${theme}_drop"
                 "Tiles/tile_${theme}_long" "Tiles/tile_${theme}_long_drop" "Effects/fx_eat_${theme}")
    if(NOT EXISTS "${art_root}/${art_textures}/${needed}.svg")
      message(WARNING "Theme ${theme} has no ${art_textures}/${needed}.svg; its previews are left out")
      set(theme_complete FALSE)
    endif()
  endforeach()
  if(NOT theme_complete)
    continue()
  endif()
  art_render("${art_textures}/Background/${bg}" "${art_textures}/UIPreview/preview_bg_${theme}" 0.3)
  art_render("${art_textures}/Tiles/tile_${theme}.svg" "${art_textures}/UIPreview/preview_tile_${theme}" 1.25)
endforeach()

# Cat skins: the rig layout lists the skins, the images each part takes from a skin's folder
# and those all skins share from common/; every one of them must exist.
set(cat_dir "${art_root}/${art_textures}/Cat")
file(READ "${cat_dir}/cat_rig.json" cat_rig)

# The names in the rig's list at <key> of part <part>, or nothing if the part has none.
function(cat_rig_images part key result)
  string(JSON count ERROR_VARIABLE missing LENGTH "${cat_rig}" parts ${part} ${key})
  set(names "")
  if(NOT missing AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(k RANGE ${last})
      string(JSON name GET "${cat_rig}" parts ${part} ${key} ${k})
      list(APPEND names "${name}")
    endforeach()
  endif()
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

string(JSON skin_count LENGTH "${cat_rig}" skins)
string(JSON part_count LENGTH "${cat_rig}" parts)
math(EXPR last_skin "${skin_count} - 1")
math(EXPR last_part "${part_count} - 1")
set(cat_needed "")
foreach(j RANGE ${last_part})
  cat_rig_images(${j} images skin_images)
  cat_rig_images(${j} sharedImages shared_images)
  foreach(i RANGE ${last_skin})
    string(JSON skin GET "${cat_rig}" skins ${i})
    foreach(image ${skin_images})
      list(APPEND cat_needed "${skin}/${image}")
    endforeach()
  endforeach()
  foreach(image ${shared_images})
    list(APPEND cat_needed "common/${image}")
  endforeach()
endforeach()
foreach(image ${cat_needed})
  if(NOT EXISTS "${cat_dir}/${image}.svg")
    message(FATAL_ERROR "The cat rig needs ${art_textures}/Cat/${image}.svg")
  endif()
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${cat_dir}/cat_rig.json")

add_custom_target(content_art DEPENDS ${art_outputs})
add_dependencies(content content_art)
