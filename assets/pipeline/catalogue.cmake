# Game data: the song catalogue and its data version file, made from songs/songs.json by
# purrvale_catalogue through the game's own records, so the catalogue always lists exactly
# the songs the song pipeline builds, in manifest order. The game ships one copy (Data/ in
# the built assets); the content host serves another under host/, with a variant for each
# country and region below and remote settings that name them, so the location rules of
# the catalogue download can be tried on this machine. With both data versions equal the
# game keeps its shipped catalogue; raise PURRVALE_HOST_DATA_VERSION to have it download
# the host's.
set(PURRVALE_DATA_VERSION 1 CACHE STRING "Data version of the catalogue shipped with the game")
set(PURRVALE_HOST_DATA_VERSION ${PURRVALE_DATA_VERSION} CACHE STRING "Data version of the catalogue on the content host")
# The least game data version (QFGameConfig::APKVersionConfig) that may use these catalogues.
set(catalogue_min_version_support 1)
# Countries with a catalogue variant of their own, and regions as ID=country,country…
set(catalogue_countries US)
set(catalogue_regions "EU=DE,FR,ES,IT,NL")

add_executable(purrvale_catalogue "${CMAKE_SOURCE_DIR}/tools/catalogue/main.cpp")
target_include_directories(purrvale_catalogue PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(purrvale_catalogue PRIVATE game_records)

set(catalogue_manifest "${CMAKE_CURRENT_SOURCE_DIR}/songs/songs.json")
set(catalogue_host_dir "${PURRVALE_CONTENT_DIR}/host")
set(catalogue_arguments "")
set(catalogue_outputs
    "${PURRVALE_ASSETS_DIR}/Data/GameConfigVersion.json"
    "${PURRVALE_ASSETS_DIR}/Data/ListSongServers.json"
    "${catalogue_host_dir}/GameConfigVersion.json"
    "${catalogue_host_dir}/ListSongServers.json"
    "${catalogue_host_dir}/remote_settings.json")
foreach(country ${catalogue_countries})
  list(APPEND catalogue_arguments --country "${country}")
  list(APPEND catalogue_outputs "${catalogue_host_dir}/ListSongServers_${country}.json")
endforeach()
foreach(region ${catalogue_regions})
  string(REGEX REPLACE "=.*" "" region_id "${region}")
  list(APPEND catalogue_arguments --region "${region}")
  list(APPEND catalogue_outputs "${catalogue_host_dir}/ListSongServers_${region_id}.json")
endforeach()

add_custom_command(
  OUTPUT ${catalogue_outputs}
  COMMAND purrvale_catalogue --manifest "${catalogue_manifest}" --assets "${PURRVALE_ASSETS_DIR}"
          --host "${catalogue_host_dir}" --data-version "${PURRVALE_DATA_VERSION}"
          --host-data-version "${PURRVALE_HOST_DATA_VERSION}"
          --min-version-support "${catalogue_min_version_support}" ${catalogue_arguments}
  DEPENDS "${catalogue_manifest}" purrvale_catalogue
  COMMENT "Song catalogue and data version files"
  VERBATIM)
add_custom_target(content_catalogue DEPENDS ${catalogue_outputs})
add_dependencies(content content_catalogue)
