# Authored data: prefabs and scenes (*.prefab.json, *.scene.json), game data (JSON), text
# assets (*.txt) and raw-bytes assets (*.bytes), copied as they are to the same relative
# path in the built assets, where they are loaded by path. Folders whose files another
# pipeline turns into built assets are left to it: art/ (SVG to PNG with sidecars), songs/
# (scores to audio and charts), Localization/ (the language source) and Fonts/, and so is
# the build's own CMakeLists.txt. One command per file, so only what changed is copied
# again.
set(data_root "${CMAKE_CURRENT_SOURCE_DIR}")
set(data_not_copied art songs Localization Fonts pipeline CMakeLists.txt)
file(GLOB_RECURSE data_sources CONFIGURE_DEPENDS RELATIVE "${data_root}"
     "${data_root}/*.json" "${data_root}/*.txt" "${data_root}/*.bytes")

set(data_outputs "")
foreach(relative ${data_sources})
  string(REGEX MATCH "^[^/]+" top "${relative}")
  if(top IN_LIST data_not_copied)
    continue()
  endif()
  set(output "${PURRVALE_ASSETS_DIR}/${relative}")
  get_filename_component(output_dir "${output}" DIRECTORY)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${data_root}/${relative}" "${output}"
    DEPENDS "${data_root}/${relative}"
    COMMENT "Copying ${relative}"
    VERBATIM)
  list(APPEND data_outputs "${output}")
endforeach()

add_custom_target(content_data DEPENDS ${data_outputs})
add_dependencies(content content_data)
