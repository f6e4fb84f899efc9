# The language source: term → language code → text, shipped as authored. The game loads it
# from Localization/LanguageSource.json under the built assets.
set(localization_source "${CMAKE_CURRENT_SOURCE_DIR}/Localization/LanguageSource.json")
set(localization_output "${PURRVALE_ASSETS_DIR}/Localization/LanguageSource.json")
add_custom_command(
  OUTPUT "${localization_output}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${PURRVALE_ASSETS_DIR}/Localization"
  COMMAND "${CMAKE_COMMAND}" -E copy "${localization_source}" "${localization_output}"
  DEPENDS "${localization_source}"
  COMMENT "Copying the language source"
  VERBATIM)
add_custom_target(content_localization DEPENDS "${localization_output}")
add_dependencies(content content_localization)
