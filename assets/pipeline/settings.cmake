# The game's settings files under Data/ (remote-settings defaults, save settings, links),
# shipped as authored. The data pipeline copies every authored data file, these included,
# once it is there; until then this rule does it.
if(NOT EXISTS "${CMAKE_CURRENT_LIST_DIR}/data.cmake")
  file(GLOB settings_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Data/*.json")
  set(settings_outputs "")
  foreach(source ${settings_sources})
    get_filename_component(name "${source}" NAME)
    set(output "${PURRVALE_ASSETS_DIR}/Data/${name}")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${PURRVALE_ASSETS_DIR}/Data"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${output}"
      DEPENDS "${source}"
      COMMENT "Copying the settings file ${name}"
      VERBATIM)
    list(APPEND settings_outputs "${output}")
  endforeach()
  add_custom_target(content_settings DEPENDS ${settings_outputs})
  add_dependencies(content content_settings)
endif()
