# Songs: every score listed in songs/songs.json becomes the song's audio (OGG) and its
# chart (JSON), both from the same MIDI file so they agree by construction:
#   score (ABC) → abc2midi → MIDI → fluidsynth + sox + oggenc → OGG
#                              MIDI + OGG → purrvale_chart → chart, checked against the audio
# Each song is its own chain of commands, so songs build in parallel and a changed score
# remakes only its song. Every song is published for the content host under host/; the
# songs that ship with the game (IsLocal) are also built assets.
set(songs_dir "${CMAKE_CURRENT_SOURCE_DIR}/songs")
set(songs_manifest "${songs_dir}/songs.json")
set(songs_work_dir "${PURRVALE_CONTENT_DIR}/songs")
set(songs_host_dir "${PURRVALE_CONTENT_DIR}/host")
set(songs_soundfont "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH "General MIDI sound font the songs are rendered with")
set(score_to_midi "${CMAKE_SOURCE_DIR}/tools/song/score_to_midi.sh")
set(render_audio "${CMAKE_SOURCE_DIR}/tools/song/render_audio.sh")
# The folders the game looks in: one per game mode.
set(song_folders MewtuneMusic Music)

foreach(program abc2midi fluidsynth sox oggenc)
  find_program(song_tool_${program} ${program})
  if(NOT song_tool_${program})
    message(FATAL_ERROR "The song pipeline needs ${program}; run scripts/setup")
  endif()
endforeach()
if(NOT EXISTS "${songs_soundfont}")
  message(FATAL_ERROR "Sound font ${songs_soundfont} is missing; run scripts/setup (fluid-soundfont-gm)")
endif()

# The manifest is read here, so each song's settings are part of its commands and a
# change to one entry remakes only that song.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${songs_manifest}")
file(READ "${songs_manifest}" songs_json)
string(JSON song_count LENGTH "${songs_json}" songs)
math(EXPR last_song "${song_count} - 1")

set(song_outputs "")
set(song_ids "")
set(song_files "")
foreach(index RANGE ${last_song})
  string(JSON song_id GET "${songs_json}" songs ${index} ID)
  string(JSON song_file GET "${songs_json}" songs ${index} SongNameDownload)
  string(JSON song_name GET "${songs_json}" songs ${index} Name)
  string(JSON song_is_local GET "${songs_json}" songs ${index} IsLocal)
  string(JSON song_score GET "${songs_json}" songs ${index} score)
  string(JSON song_tempo GET "${songs_json}" songs ${index} tempo)
  string(JSON song_channel ERROR_VARIABLE no_channel GET "${songs_json}" songs ${index} melodyChannel)
  if(no_channel)
    set(song_channel 1)
  endif()
  if(NOT song_file MATCHES "^[a-z0-9_]+$")
    message(FATAL_ERROR "songs.json: song ${song_id} has SongNameDownload \"${song_file}\"; use lower-case letters, digits and _")
  endif()
  if(song_id IN_LIST song_ids OR song_file IN_LIST song_files)
    message(FATAL_ERROR "songs.json: song ${song_id} (${song_file}) repeats the ID or SongNameDownload of an earlier song")
  endif()
  list(APPEND song_ids ${song_id})
  list(APPEND song_files ${song_file})
  if(NOT EXISTS "${songs_dir}/${song_score}")
    message(FATAL_ERROR "songs.json: song ${song_id} names the score ${song_score}, which is not in ${songs_dir}")
  endif()

  set(work "${songs_work_dir}/${song_file}")
  set(midi "${work}/${song_file}.mid")
  set(audio "${work}/${song_file}.ogg")
  set(chart "${work}/${song_file}.json")

  add_custom_command(
    OUTPUT "${midi}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${work}"
    COMMAND "${score_to_midi}" "${songs_dir}/${song_score}" "${midi}"
    DEPENDS "${songs_dir}/${song_score}" "${score_to_midi}"
    COMMENT "Song ${song_file}: score to MIDI"
    VERBATIM)
  add_custom_command(
    OUTPUT "${audio}"
    COMMAND "${render_audio}" "${midi}" "${audio}" "${songs_soundfont}"
    DEPENDS "${midi}" "${render_audio}"
    COMMENT "Song ${song_file}: rendering the audio"
    VERBATIM)
  add_custom_command(
    OUTPUT "${chart}"
    COMMAND purrvale_chart --song "${song_file}" --name "${song_name}" --midi "${midi}" --audio "${audio}"
            --out "${chart}" --channel "${song_channel}" --tempo "${song_tempo}"
    DEPENDS "${midi}" "${audio}" purrvale_chart
    COMMENT "Song ${song_file}: chart"
    VERBATIM)

  set(published "")
  set(publish_commands "")
  foreach(folder ${song_folders})
    list(APPEND published "${songs_host_dir}/${folder}/${song_file}.ogg" "${songs_host_dir}/${folder}/${song_file}.json")
    list(APPEND publish_commands
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${songs_host_dir}/${folder}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${audio}" "${songs_host_dir}/${folder}/${song_file}.ogg"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${chart}" "${songs_host_dir}/${folder}/${song_file}.json")
    if(song_is_local)
      # The game loads shipped audio as raw bytes and the chart as a text asset.
      list(APPEND published "${PURRVALE_ASSETS_DIR}/${folder}/${song_file}.ogg.bytes"
                            "${PURRVALE_ASSETS_DIR}/${folder}/${song_file}.json")
      list(APPEND publish_commands
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${PURRVALE_ASSETS_DIR}/${folder}"
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${audio}" "${PURRVALE_ASSETS_DIR}/${folder}/${song_file}.ogg.bytes"
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${chart}" "${PURRVALE_ASSETS_DIR}/${folder}/${song_file}.json")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${published}
    ${publish_commands}
    DEPENDS "${audio}" "${chart}"
    COMMENT "Song ${song_file}: publishing"
    VERBATIM)
  list(APPEND song_outputs ${published})
endforeach()

add_custom_target(content_songs DEPENDS ${song_outputs})
add_dependencies(content content_songs)
