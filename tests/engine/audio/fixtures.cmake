# Songs for the audio tests, made at build time so no binary is committed; sox runs with -R
# (its fixed random numbers) so the plucks and the dither are the same on every machine:
#   sweep48k.ogg  2 s, stereo, 48 kHz (the mixer's own rate, so played at rate 1 the mix
#                 holds the decoded samples unchanged); a different rising sweep per side
#   tone44k.ogg   1 s, mono, 44.1 kHz (resampled, and sent to both sides)
#   plucks44k.ogg 6 s, stereo, 44.1 kHz: a plucked 440 Hz note every half second from 0
find_program(SOX_PROGRAM sox REQUIRED)
find_program(OGGENC_PROGRAM oggenc REQUIRED)
set(audio_fixture_dir "${CMAKE_BINARY_DIR}/fixtures/audio")
set(audio_fixtures "${audio_fixture_dir}/sweep48k.ogg" "${audio_fixture_dir}/tone44k.ogg"
    "${audio_fixture_dir}/plucks44k.ogg")
add_custom_command(
  OUTPUT ${audio_fixtures}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${audio_fixture_dir}"
  COMMAND "${SOX_PROGRAM}" -R -n -r 48000 -c 2 -b 16 "${audio_fixture_dir}/sweep48k.wav"
          synth 2 sine 220-1760 sine 330-2640 gain -6
  COMMAND "${OGGENC_PROGRAM}" -Q -q 4 -o "${audio_fixture_dir}/sweep48k.ogg" "${audio_fixture_dir}/sweep48k.wav"
  COMMAND "${SOX_PROGRAM}" -R -n -r 44100 -c 1 -b 16 "${audio_fixture_dir}/tone44k.wav" synth 1 sine 440 gain -6
  COMMAND "${OGGENC_PROGRAM}" -Q -q 4 -o "${audio_fixture_dir}/tone44k.ogg" "${audio_fixture_dir}/tone44k.wav"
  COMMAND "${SOX_PROGRAM}" -R -n -r 44100 -c 2 -b 16 "${audio_fixture_dir}/plucks44k.wav"
          synth 0.25 pluck 440 gain -3 pad 0 0.25 repeat 11
  COMMAND "${OGGENC_PROGRAM}" -Q -q 6 -o "${audio_fixture_dir}/plucks44k.ogg" "${audio_fixture_dir}/plucks44k.wav"
  COMMENT "Making the audio test songs"
  VERBATIM)
add_custom_target(${name}_fixtures DEPENDS ${audio_fixtures})
add_dependencies(${name} ${name}_fixtures)
target_compile_definitions(${name} PRIVATE PURRVALE_AUDIO_FIXTURE_DIR="${audio_fixture_dir}")
# The stream check test edits Ogg pages with libogg itself.
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
target_link_libraries(${name} PRIVATE PkgConfig::OGG)
