/*
 * Reads the game's settings from JSON and holds the set in use. Load reads the file under a size
 * limit and passes the text to Parse, which stops at the first bad key, names it in the error and
 * returns nothing. Neither touches the current settings; only Use installs a result, and it passes
 * the quality level on as well.
 */
#include "engine/platform/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/platform/content_root.h"
#include "engine/platform/quality.h"

namespace eng {
namespace {
// Default-constructed until the first Use. Use assigns into this same object, so a reference from
// Current sees the new values.
Settings& CurrentSettings() {
    static Settings s;
    return s;
}
}  // namespace

const std::string& Settings::Link(const std::string& name) const {
    // Static, so the reference returned for an unknown name stays valid after the call.
    static const std::string empty;
    auto it = links.find(name);
    if (it != links.end()) return it->second;
    Log::Error("no link named \"", name, "\" in the settings");
    return empty;
}

namespace {
constexpr uintmax_t kMostSettingsBytes = 1u << 20;  // far more than a settings file holds
}  // namespace

std::optional<Settings> Settings::Load(const std::filesystem::path& file, std::string& error) {
    // A FIFO or a device in its place is refused, not waited on.
    std::string text, why;
    if (!SafeFile::ReadAll(file, text, why, kMostSettingsBytes)) {
        error = file.string() + ": cannot be read (" + why + ")";
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

std::optional<Settings> Settings::Parse(const std::string& text, const std::string& label,
                                        std::string& error) {
    // The flags turn exceptions off, so bad text comes back as a discarded value, and allow
    // comments in the JSON.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        error = label + ": not a valid JSON object";
        return std::nullopt;
    }
    // Writes the error and returns nullopt, so each failed check below can report and leave in one
    // statement.
    auto missing = [&](const std::string& key, const char* want) {
        error = label + ": key \"" + key + "\" is missing or not " + want;
        return std::nullopt;
    };
    Settings s;
    const auto links = j.find("links");
    if (links == j.end() || !links->is_object()) return missing("links", "an object");
    // Every listed name must be present; other names in the file are ignored.
    for (const char* name : kLinkNames) {
        const auto it = links->find(name);
        // The type is tested before the value is read, because get throws on a mismatch even
        // though parsing does not. The same order holds in the checks below.
        if (it == links->end() || !it->is_string() || it->get<std::string>().empty())
            return missing(std::string("links.") + name, "an address");
        s.links[name] = it->get<std::string>();
    }
    const auto units = j.find("adUnitIds");
    // The count must match the array exactly. The 3 in the message is plain text and has to follow
    // any change of that size.
    if (units == j.end() || !units->is_array() || units->size() != s.adUnitIds.size())
        return missing("adUnitIds", "an array of 3 ids");
    for (size_t i = 0; i < s.adUnitIds.size(); ++i) {
        if (!(*units)[i].is_string() || (*units)[i].get<std::string>().empty())
            return missing("adUnitIds[" + std::to_string(i) + "]", "an id");
        s.adUnitIds[i] = (*units)[i].get<std::string>();
    }
    const auto keyword = j.find("adKeyword");
    // May be empty, unlike the links and unit ids.
    if (keyword == j.end() || !keyword->is_string()) return missing("adKeyword", "a string");
    s.adKeyword = keyword->get<std::string>();
    const auto quality = j.find("qualityLevel");
    // Compared as 64-bit before narrowing: 4294967296 cut to a 32-bit int first would become 0 and
    // pass. A value written 2.0 is not an integer here and is refused.
    if (quality == j.end() || !quality->is_number_integer() || quality->get<int64_t>() < 0 ||
        quality->get<int64_t>() > Quality::kMaxLevel)
        return missing("qualityLevel", "a whole number from 0 to 3");
    s.qualityLevel = quality->get<int>();
    return s;
}

const Settings& Settings::Current() { return CurrentSettings(); }

void Settings::Use(Settings settings) {
    CurrentSettings() = std::move(settings);
    // Read from the stored copy, as the parameter has been moved from.
    Quality::SetConfigured(CurrentSettings().qualityLevel);
}

std::filesystem::path Settings::DefaultFile() { return ContentRoot() / "settings.json"; }

}  // namespace eng
