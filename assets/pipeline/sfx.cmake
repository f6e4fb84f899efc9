# Sound effects: every row of sfx/effects.tsv is one event of the event bank, its clip made
# at build time from the row's recipe by sfx/render_clip.sh:
#   sox script, or score → abc2midi → fluidsynth   → trimmed, levelled → OGG
# The clips land in Audio/Sfx/<group>/<name>.ogg (the event path without "event:/") and
# the bank Audio/Sfx.bank.json names each event's clip, volume and the scenes that hold it. Each clip is its own
# command, so clips build in parallel and a changed row or recipe remakes only its clips.
set(sfx_dir "${CMAKE_CURRENT_SOURCE_DIR}/sfx")
set(sfx_table "${sfx_dir}/effects.tsv")
set(sfx_render "${sfx_dir}/render_clip.sh")
set(sfx_stamp_dir "${PURRVALE_CONTENT_DIR}/sfx")
set(sfx_audio_dir "${PURRVALE_ASSETS_DIR}/Audio")
set(sfx_bank "${sfx_audio_dir}/Sfx.bank.json")
set(sfx_soundfont "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH "General MIDI sound font the sound effects are rendered with")

foreach(program abc2midi fluidsynth sox soxi oggenc awk)
  find_program(sfx_tool_${program} ${program})
  if(NOT sfx_tool_${program})
    message(FATAL_ERROR "The sound effect pipeline needs ${program}; run scripts/setup")
  endif()
endforeach()
if(NOT EXISTS "${sfx_soundfont}")
  message(FATAL_ERROR "Sound font ${sfx_soundfont} is missing; run scripts/setup (fluid-soundfont-gm)")
endif()

# The table is read here, so each row's recipe and arguments are part of its command.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${sfx_table}")
file(STRINGS "${sfx_table}" sfx_rows REGEX "^[^#]")

set(sfx_outputs "")
set(sfx_events "")
set(sfx_bank_json "{")
foreach(row ${sfx_rows})
  string(STRIP "${row}" row)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(LENGTH fields field_count)
  if(field_count LESS 4)
    message(FATAL_ERROR "effects.tsv: \"${row}\" needs an event path, a volume, its scenes and a recipe")
  endif()
  list(POP_FRONT fields event volume scenes recipe)
  if(NOT event MATCHES "^event:/([A-Za-z]+/[A-Za-z0-9_]+)$")
    message(FATAL_ERROR "effects.tsv: \"${event}\" is not an event path like event:/Group/name")
  endif()
  set(clip "${CMAKE_MATCH_1}.ogg")
  if(event IN_LIST sfx_events)
    message(FATAL_ERROR "effects.tsv: ${event} is listed twice")
  endif()
  list(APPEND sfx_events "${event}")
  if(NOT volume MATCHES "^(0(\\.[0-9]+)?|1(\\.0+)?)$")
    message(FATAL_ERROR "effects.tsv: ${event} has volume ${volume}; give one from 0 to 1")
  endif()
  if(NOT recipe MATCHES "^(synth/[a-z_]+\\.sh|scores/[a-z_]+\\.abc)$" OR NOT EXISTS "${sfx_dir}/${recipe}")
    message(FATAL_ERROR "effects.tsv: ${event} names the recipe ${recipe}, which is not a synth/*.sh or scores/*.abc in ${sfx_dir}")
  endif()
  # "*": every scene holds it; otherwise only the scenes named.
  if(scenes STREQUAL "*")
    set(scenes_json "")
  elseif(scenes MATCHES "^[A-Za-z]+(,[A-Za-z]+)*$")
    string(REPLACE "," "\", \"" scenes_json "${scenes}")
    set(scenes_json ", \"Scenes\": [\"${scenes_json}\"]")
  else()
    message(FATAL_ERROR "effects.tsv: ${event} names the scenes \"${scenes}\"; give scene names joined by \",\", or \"*\"")
  endif()
  set(depends "${sfx_dir}/${recipe}" "${sfx_render}")
  if(recipe MATCHES "\\.sh$")
    list(APPEND depends "${sfx_dir}/tones.sh")
  endif()

  set(output "${sfx_audio_dir}/Sfx/${clip}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${sfx_render}" "${output}" "${sfx_stamp_dir}/${clip}.stamp" "${sfx_soundfont}" "${sfx_dir}/${recipe}" ${fields}
    DEPENDS ${depends}
    COMMENT "Sound effect ${event}"
    VERBATIM)
  list(APPEND sfx_outputs "${output}")
  string(APPEND sfx_bank_json "\n  \"${event}\": {\"Clips\": [\"Sfx/${clip}\"], \"Volume\": ${volume}${scenes_json}},")
endforeach()
string(REGEX REPLACE ",$" "\n}\n" sfx_bank_json "${sfx_bank_json}")

# Written only when the table changes; the copy is what the shared assets folder holds.
file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/Sfx.bank.json" CONTENT "${sfx_bank_json}")
add_custom_command(
  OUTPUT "${sfx_bank}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_BINARY_DIR}/Sfx.bank.json" "${sfx_bank}"
  DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/Sfx.bank.json"
  COMMENT "Sound effect bank"
  VERBATIM)

add_custom_target(content_sfx DEPENDS ${sfx_outputs} "${sfx_bank}")
add_dependencies(content content_sfx)
