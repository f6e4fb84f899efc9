# The visual offset calibration's click track: a loop of ticks on the beat, made with sox
# and shipped as raw bytes (Calibration/click_track.ogg), as shipped songs are. Its tempo
# and length are the screen's (UIPopUpCalibration::CLICK_BPM and CLICK_BEATS).
set(calibration_script "${CMAKE_CURRENT_SOURCE_DIR}/calibration/click_track.sh")
set(calibration_track "${PURRVALE_ASSETS_DIR}/Calibration/click_track.ogg.bytes")
add_custom_command(
  OUTPUT "${calibration_track}"
  COMMAND "${calibration_script}" "${calibration_track}" 90 12
  DEPENDS "${calibration_script}"
  COMMENT "Calibration click track"
  VERBATIM)
add_custom_target(content_calibration DEPENDS "${calibration_track}")
add_dependencies(content content_calibration)
