// purrvale_catalogue: writes the game's data files from the song manifest, through the
// game's own records, so every catalogue lists exactly the manifest's songs in its order
// with the catalogue's keys only, and reads back as the game reads it:
//   built in   ASSETS/Data/GameConfigVersion.json, ASSETS/Data/ListSongServers.json
//   host       HOST/GameConfigVersion.json, HOST/ListSongServers.json,
//              HOST/ListSongServers_<code>.json for every --country and --region,
//              HOST/remote_settings.json naming those variants in its LocalizeSupport
// A file that already holds the same text is left untouched. Any problem fails the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "game/records/GameConfigVersion.h"
#include "game/records/GameDataFilePath.h"
#include "game/records/ListSongServersConfig.h"
#include "game/records/LocalizeSupport.h"
#include "game/records/RemoteConfigDataModel.h"

namespace {

using namespace Quillfen::Purrvale;
namespace fs = std::filesystem;

constexpr const char* USAGE =
    "usage: purrvale_catalogue --manifest songs.json --assets DIR --host DIR --data-version N\n"
    "                          --host-data-version N --min-version-support N\n"
    "                          [--country CC]... [--region ID=CC,CC...]...\n";

// The remote settings the host serves: the location settings of the catalogue download.
constexpr std::string_view HOST_SETTINGS[] = {"LocalizeSupport", "SongIndex", "SongUseRegion",
                                              "SongUseCountry"};

// The three paths must be given, while a version whose flag is left out stays 0. The assets and
// the host have data versions of their own but share MinVersionSupport.
struct Options {
    fs::path Manifest;
    fs::path Assets;
    fs::path Host;
    int DataVersion = 0;
    int HostDataVersion = 0;
    int MinVersionSupport = 0;
    LocalizeSupport Locations;
};

// stoi stops at the first character that is no digit, so the whole text must have been used: "12x"
// reads as 12 with 2 of 3 characters used and is refused. Empty text and numbers too large for an
// int make it throw, which also ends in nullopt.
std::optional<int> ParseInt(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// "EU=DE,FR" → a region with its countries.
std::optional<RegionDataModel> ParseRegion(const std::string& text) {
    const auto equals = text.find('=');
    // A region needs an ID in front of the sign, so "=DE" is refused, while "EU=" is taken as a
    // region without countries.
    if (equals == std::string::npos || equals == 0)
        return std::nullopt;
    RegionDataModel region;
    region.ID = text.substr(0, equals);
    std::stringstream countries(text.substr(equals + 1));
    // Empty pieces are passed over, so "DE,,FR" gives two countries.
    for (std::string country; std::getline(countries, country, ',');)
        if (!country.empty())
            region.ListCountry.push_back(country);
    return region;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    // Takes flags and values in pairs and stops before a last flag that has no value; the argc
    // test after the loop refuses that case.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        // Every value is tried as a number, but only the version flags ask for the result. When it
        // is missing, as in "--data-version x", no branch matches and the last one refuses the
        // whole command line.
        std::optional<int> number = ParseInt(value);
        if (flag == "--manifest")
            options.Manifest = value;
        else if (flag == "--assets")
            options.Assets = value;
        else if (flag == "--host")
            options.Host = value;
        else if (flag == "--data-version" && number)
            options.DataVersion = *number;
        else if (flag == "--host-data-version" && number)
            options.HostDataVersion = *number;
        else if (flag == "--min-version-support" && number)
            options.MinVersionSupport = *number;
        else if (flag == "--country")
            options.Locations.ListCountry.push_back(value);
        else if (std::optional<RegionDataModel> region = ParseRegion(value); flag == "--region" && region)
            options.Locations.ListRegion.push_back(std::move(*region));
        else
            return std::nullopt;
    }
    // A repeated path or version flag keeps its last value, while repeated countries and regions
    // add up.
    const bool complete = !options.Manifest.empty() && !options.Assets.empty() && !options.Host.empty();
    // argc counts the program name too, so complete pairs make it odd.
    if (argc % 2 == 0 || !complete)
        return std::nullopt;
    return options;
}

// Always returns false, so a bool function can report a problem and give up in one statement.
bool Fail(const std::string& message) {
    std::cerr << "purrvale_catalogue: " << message << "\n";
    return false;
}

// The manifest's songs as catalogue entries; its build settings (score, tempo…) have no
// field in the entry and stay behind.
bool ReadSongs(const fs::path& manifest, std::vector<SongDataModel>& songs) {
    std::ifstream in(manifest);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<Engine::Json> json = Engine::ParseJson(text, &error);
    if (!json)
        return Fail(manifest.string() + ": " + error);
    const Engine::Json* list = Engine::FindMember(*json, "songs");
    std::string mismatch;
    Engine::JsonReadOptions options;
    // The callback writes to `mismatch` by reference, so that string must live as long as the
    // options are used. A later mismatch replaces an earlier one, and the message names the last.
    options.OnMismatch = [&mismatch](std::string_view path, std::string_view expected) {
        mismatch = std::string(path) + " is not a " + std::string(expected);
    };
    // The order matters: the list is tested before it is dereferenced, and `mismatch` is looked at
    // only after FromJsonValue has had the chance to fill it. A recorded mismatch refuses the
    // manifest even when the read itself reports success.
    if (!list || !Engine::FromJsonValue(*list, songs, options) || !mismatch.empty())
        return Fail(manifest.string() + ": the songs do not read as catalogue entries" +
                    (mismatch.empty() ? "" : " (" + mismatch + ")"));
    if (songs.empty())
        return Fail(manifest.string() + " lists no songs; the game needs at least one");
    return true;
}

bool WriteIfChanged(const fs::path& file, const std::string& text) {
    std::ifstream existing(file, std::ios::binary);
    // Testing the stream first tells a file that is not there from an empty one; both would read
    // as empty text.
    if (existing && std::string(std::istreambuf_iterator<char>(existing), {}) == text)
        return true;
    // An error here is not looked at, because without the folder the staging file cannot be opened
    // and the write below reports it.
    std::error_code code;
    fs::create_directories(file.parent_path(), code);
    // The staging file lies beside its target, so the rename stays within one file system and
    // replaces the old file in a single step. A failed write leaves the old file as it was.
    const fs::path staging = file.string() + ".staging";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(staging, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return Fail("cannot write " + staging.string());
    }
    fs::rename(staging, file, code);
    if (code)
        return Fail("cannot write " + file.string() + ": " + code.message());
    return true;
}

// The closing newline is added before the comparison, so it counts as part of the text that
// WriteIfChanged matches.
template <class T> bool WriteRecord(const fs::path& file, const T& record) {
    return WriteIfChanged(file, Engine::ToJson(record, true) + "\n");
}

std::string FileName(std::string_view name) {
    return GameDataFilePath::FileName(name);
}

// Writes the version file, the catalogue and then one copy of the catalogue for each variant,
// which differs in its file name alone. The variants become part of file names, so main checks
// them first. It stops at the first failure and leaves the files already written in place.
bool WriteData(const fs::path& folder, int version, int minVersionSupport,
               const std::vector<SongDataModel>& songs, const std::vector<std::string>& variants) {
    // One number serves as both versions, so a new data version also raises the version of the
    // song list.
    const GameConfigVersion versionFile{.Version = version, .VersionSongServes = version};
    const ListSongServersConfig catalogue{
        .Version = version, .MinVersionSupport = minVersionSupport, .ListSong = songs, .ListSongPiano = {}};
    const std::string versionName = GameDataFilePath::GAME_CONFIG_VERSION_PATH;
    const std::string catalogueName = GameDataFilePath::LIST_SONG_SERVERS_PATH;
    if (!WriteRecord(folder / FileName(versionName), versionFile))
        return false;
    if (!WriteRecord(folder / FileName(catalogueName), catalogue))
        return false;
    for (const std::string& code : variants)
        if (!WriteRecord(folder / FileName(catalogueName + "_" + code), catalogue))
            return false;
    return true;
}

// A key → value document of the remote settings the host serves, named as the settings
// record names its fields.
bool WriteHostSettings(const fs::path& file, const LocalizeSupport& locations) {
    RemoteConfigDataModel settings;
    // The locations are stored as JSON text inside a field, so the served document holds them as a
    // string and not as a nested object.
    settings.LocalizeSupport = Engine::ToJson(locations);
    const Engine::Json all = Engine::ToJsonValue(settings);
    Engine::Json document = Engine::Json::object();
    // Copies the listed keys alone. Apart from LocalizeSupport they keep the defaults of the
    // settings record, and a key that no longer matches a field fails the run instead of being
    // left out silently.
    for (std::string_view key : HOST_SETTINGS) {
        const Engine::Json* value = Engine::FindMember(all, key);
        if (!value)
            return Fail("the remote settings have no field " + std::string(key));
        document[std::string(key)] = *value;
    }
    return WriteIfChanged(file, Engine::DumpJson(document, true) + "\n");
}

} // namespace

// Exits with 2 for a wrong command line, 1 for any problem reported through Fail and 0 once
// everything is in place.
int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << USAGE;
        return 2;
    }
    // Countries and region IDs share one list because both name catalogue files. A code given
    // twice does no harm: the second write finds the same text and leaves the file alone.
    std::vector<std::string> variants = options->Locations.ListCountry;
    for (const RegionDataModel& region : options->Locations.ListRegion)
        variants.push_back(region.ID);
    // All codes are checked before the first write, so a bad one leaves no half-made set of files.
    for (const std::string& code : variants) {
        if (!GameDataFilePath::IsSafeLocationCode(code)) {
            Fail("the variant \"" + code + "\" cannot be part of a file name");
            return 1;
        }
    }

    std::vector<SongDataModel> songs;
    if (!ReadSongs(options->Manifest, songs))
        return 1;
    // Each step runs only if the one before it succeeded. The settings come last, so they name
    // variants whose catalogues have been written. The assets get no variants.
    const bool written =
        WriteData(options->Assets / GameDataFilePath::DATA_RESOURCE_FOLDER, options->DataVersion,
                  options->MinVersionSupport, songs, {}) &&
        WriteData(options->Host, options->HostDataVersion, options->MinVersionSupport, songs, variants) &&
        WriteHostSettings(options->Host / GameDataFilePath::REMOTE_SETTINGS_DOCUMENT, options->Locations);
    return written ? 0 : 1;
}
