#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace eng {

/// The game's build settings, from content/settings.json: outside link addresses, ad-unit
/// ids, the ad request keyword and the configured quality level.
struct Settings {
    /// The link names every settings file must give an address for.
    static constexpr std::array<const char*, 7> kLinkNames = {
        "storePage",    "privacyPolicy", "iconProvider",   "socialPage",
        "videoChannel", "developerPage", "communityInvite"};

    std::map<std::string, std::string> links;  ///< name → address
    std::array<std::string, 3> adUnitIds;      ///< finish-screen, death-screen, menu units
    std::string adKeyword;                     ///< the keyword every ad request carries
    int qualityLevel = 2;                      ///< [Limit: 0–3] the engine's configured level

    /// The address of link `name`; "" (with an error in the log) when there is none.
    const std::string& Link(const std::string& name) const;

    /// Reads `file`. No value, with `error` naming the file and the key, when the file is
    /// missing or malformed or a key is missing or of the wrong kind.
    static std::optional<Settings> Load(const std::filesystem::path& file, std::string& error);
    /// Reads a settings file's text; `label` names it in `error`.
    static std::optional<Settings> Parse(const std::string& text, const std::string& label,
                                         std::string& error);

    /// The settings in use (the defaults of a default-built Settings until `Use`).
    static const Settings& Current();
    /// Makes `settings` current and sets the quality level to its configured level.
    static void Use(Settings settings);

    /// content/settings.json of the source tree.
    static std::filesystem::path DefaultFile();
};

}  // namespace eng
