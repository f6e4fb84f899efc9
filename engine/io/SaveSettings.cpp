/*
 * Turns a JSON configuration file into save settings, or into nothing plus one logged reason. The
 * text is read whole, parsed, then checked field by field: encryption, password, iteration count.
 * The first failed check ends the read, so a partly filled result never reaches the caller.
 */
#include "engine/io/SaveSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Reports what is wrong with the configuration without ever echoing its values.
std::optional<SaveSettings> Refuse(const std::filesystem::path& file, const char* reason) {
    Log::Error("save settings " + file.string() + ": " + reason);
    return std::nullopt;
}

} // namespace

std::optional<SaveSettings> SaveSettings::FromConfigFile(const std::filesystem::path& file,
                                                         const std::filesystem::path& directory) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Refuse(file, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();

    // With exceptions off, malformed or empty text parses to a discarded value, which the object
    // check below refuses.
    const nlohmann::json config = nlohmann::json::parse(text.str(), nullptr, false);
    if (!config.is_object())
        return Refuse(file, "is not a JSON object");

    SaveSettings settings;
    settings.Directory = directory;

    const auto encryption = config.find("Encryption");
    if (encryption == config.end() || !encryption->is_string())
        return Refuse(file, "has no \"Encryption\"");
    if (*encryption == "Aes")
        settings.Encryption = SaveEncryption::Aes;
    else if (*encryption == "None")
        settings.Encryption = SaveEncryption::None;
    else
        return Refuse(file, "\"Encryption\" must be \"Aes\" or \"None\"");

    const auto password = config.find("Password");
    if (password != config.end()) {
        if (!password->is_string())
            return Refuse(file, "\"Password\" must be a string");
        settings.Password = password->get<std::string>();
    }
    // A missing password and an empty one look the same here; both are refused only for AES.
    if (settings.Encryption == SaveEncryption::Aes && settings.Password.empty())
        return Refuse(file, "AES needs a \"Password\"");

    const auto iterations = config.find("Iterations");
    if (iterations != config.end()) {
        // The range is checked on 64 bits before narrowing: 4295167296 would wrap to 200000 in 32
        // bits and pass. Negative and fractional numbers are not unsigned, so they are refused
        // first.
        if (!iterations->is_number_unsigned() || !IsValidIterations(iterations->get<std::uint64_t>()))
            return Refuse(file, "\"Iterations\" is out of range");
        settings.Iterations = iterations->get<std::uint32_t>();
    }
    return settings;
}

} // namespace Engine
