/*
 * Turns the JSON clip table into rows found by clip name, gathering problems as text so that one
 * bad row does not cost the others. Load reads a file and hands its text to Parse, which checks
 * each row with ParseRow. Content keeps one table for the content folder in use and loads again
 * when that folder changes, while SetContent puts a given table in its place. For a clip without a
 * row Find returns null, and RowOf falls back to Missing.
 */
#include "engine/audio/clip_table.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"
#include "engine/scene/scene_loader.h"

namespace eng {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// RecipeNamed searches this list and the error for an unknown recipe prints it, so a new kind must
// be added here before a table can name it.
constexpr ClipKind kRecipes[] = {ClipKind::Footstep, ClipKind::Door,    ClipKind::Pickup,
                                 ClipKind::Chase,    ClipKind::Scream,  ClipKind::Crow,
                                 ClipKind::Glitch,   ClipKind::Flicker, ClipKind::Music,
                                 ClipKind::Drone,    ClipKind::Knock};
constexpr const char* kKinds[] = {"music", "ambience", "effect", "voice"};

// Keeps values short in messages: a dump of more than 40 bytes is cut to its first 37 plus three
// dots, 40 in all.
std::string Shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Reads one row; the first problem ends it, as "field: what".
std::optional<ClipRow> ParseRow(const std::string& name, const json& j, std::string& error) {
    if (!j.is_object()) {
        error =
            "expected {\"kind\": …, \"seconds\": …, \"synth\" or \"file\": …}, found " + Shown(j);
        return std::nullopt;
    }
    ClipRow row;
    // The clip's name is the seed unless "synth.seed" replaces it below.
    row.seed = name;
    bool hasKind = false, hasSeconds = false, hasLoop = false;
    // Only remembered in the loop and read after it, once it is settled that the row has no "file"
    // as well and whether it states "loop".
    const json* synth = nullptr;
    for (auto& [key, v] : j.items()) {
        if (key == "kind") {
            bool known = false;
            // A JSON value that is not a string compares unequal to each name, so a number gets
            // the same message as an unknown word.
            for (const char* k : kKinds) known |= v == k;
            if (!known) {
                error = "kind: expected \"music\", \"ambience\", \"effect\" or \"voice\", found " +
                        Shown(v);
                return std::nullopt;
            }
            row.kind = v.get<std::string>();
            hasKind = true;
        } else if (key == "seconds") {
            // The type is tested first because get<double> throws on anything but a number. 0 is
            // refused, 600 is still accepted.
            if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 600) {
                error = "seconds: expected a length in seconds (0 to 600), found " + Shown(v);
                return std::nullopt;
            }
            row.seconds = v.get<float>();
            hasSeconds = true;
        } else if (key == "loop") {
            if (!v.is_boolean()) {
                error = "loop: expected true or false, found " + Shown(v);
                return std::nullopt;
            }
            row.loop = v.get<bool>();
            hasLoop = true;
        } else if (key == "file") {
            // A value that is not a string becomes an empty text, which the next test refuses with
            // the same message.
            const std::string f = v.is_string() ? v.get<std::string>() : std::string();
            bool inside = !f.empty() && f.front() != '/' && f.find('\\') == std::string::npos;
            // Whole path parts are compared: "sounds/../a.wav" has the part ".." and is refused,
            // while "a..b.wav" is a single part and passes.
            for (const auto& part : fs::path(f)) inside &= part != ".." && part != ".";
            if (!inside) {
                error =
                    "file: expected a path inside the content folder (\"sounds/NAME.wav\"), "
                    "found " +
                    Shown(v);
                return std::nullopt;
            }
            row.file = f;
        } else if (key == "synth") {
            synth = &v;
        } else {
            error = key + ": unknown key (known: kind, seconds, loop, synth, file)";
            return std::nullopt;
        }
    }
    if (!hasKind) {
        error = "kind: missing (\"music\", \"ambience\", \"effect\" or \"voice\")";
        return std::nullopt;
    }
    if (!hasSeconds) {
        error = "seconds: missing";
        return std::nullopt;
    }
    // The sides are equal in just the two wrong cases: true == true when neither key is given,
    // false == false when both are. With one of them the sides differ and the row goes on.
    if (!synth == row.file.empty()) {
        error = row.file.empty() ? "expected \"synth\" or \"file\"" : "both \"synth\" and \"file\"";
        return std::nullopt;
    }
    if (synth) {
        if (!synth->is_object() || !synth->contains("recipe")) {
            error = "synth: expected {\"recipe\": NAME, …}, found " + Shown(*synth);
            return std::nullopt;
        }
        for (auto& [key, v] : synth->items()) {
            if (key == "recipe") {
                // The test also does the work: on success RecipeNamed has written the recipe into
                // the row.
                if (!v.is_string() || !ClipTable::RecipeNamed(v.get<std::string>(), row.recipe)) {
                    std::string known;
                    for (ClipKind k : kRecipes)
                        known += (known.empty() ? "" : ", ") + std::string(ClipKindName(k));
                    error = "synth.recipe: unknown recipe " + Shown(v) + " (known: " + known + ")";
                    return std::nullopt;
                }
            } else if (key == "seed") {
                if (!v.is_string() || v.get<std::string>().empty()) {
                    error = "synth.seed: expected a text, found " + Shown(v);
                    return std::nullopt;
                }
                row.seed = v.get<std::string>();
            } else if (key == "peak") {
                // 0 cannot be written in a table, because it is the value a row keeps when "peak"
                // is absent and stands for the recipe's own level.
                if (!v.is_number() || v.get<double>() <= 0 || v.get<double>() > 1) {
                    error = "synth.peak: expected a level above 0, at most 1, found " + Shown(v);
                    return std::nullopt;
                }
                row.peak = v.get<float>();
            } else if (key == "style") {
                if (!v.is_string()) {
                    error = "synth.style: expected a text, found " + Shown(v);
                    return std::nullopt;
                }
                row.style = v.get<std::string>();
            } else {
                error = "synth." + key + ": unknown key (known: recipe, style, seed, peak)";
                return std::nullopt;
            }
        }
        // Must wait until all keys are read, since a style is valid only together with its recipe:
        // "wind" passes with drone and fails with knock.
        if (!row.style.empty() && !ClipStyleKnown(row.recipe, row.style)) {
            error = "synth.style: unknown style " + Shown(row.style) + " of recipe " +
                    ClipKindName(row.recipe) + " (known: " + ClipStyles(row.recipe) + ")";
            return std::nullopt;
        }
        // A stated "loop" wins, even when false. Otherwise the recipe decides, so a drone loops
        // and a door does not; a row with "file" and no "loop" keeps false.
        if (!hasLoop) row.loop = ClipKindLoops(row.recipe);
    }
    return row;
}

// The cached table and the folder it belongs to. `read` tells a table not yet loaded from one that
// came out empty, so a missing file is not tried again at every lookup.
struct ContentTable {
    fs::path root;
    bool read = false;
    ClipTable table;
};
ContentTable& Current() {
    static ContentTable current;
    return current;
}

}  // namespace

// `out` is written only on a match; after false it keeps its old value.
bool ClipTable::RecipeNamed(const std::string& name, ClipKind& out) {
    for (ClipKind k : kRecipes)
        if (name == ClipKindName(k)) {
            out = k;
            return true;
        }
    return false;
}

ClipTable ClipTable::Parse(const std::string& text, const std::string& fileLabel,
                           std::vector<std::string>& problems) {
    ClipTable table;
    json doc;
    std::string error;
    if (!ParseJsonWithComments(text, doc, error)) {
        problems.push_back(fileLabel + ": " + error);
        return table;
    }
    if (!doc.is_object()) {
        problems.push_back(fileLabel + ": expected an object with \"clips\" at the top");
        return table;
    }
    for (auto& [key, value] : doc.items()) {
        if (key == "format") {
            // An unknown format is reported, but the clips are still read.
            if (value != 1)
                problems.push_back(fileLabel + ": format: unknown format " + Shown(value) +
                                   "; 1 is known");
        } else if (key == "clips") {
            if (!value.is_object()) {
                problems.push_back(fileLabel + ": clips: expected {\"NAME\": {…}, …}, found " +
                                   Shown(value));
                continue;
            }
            for (auto& [name, row] : value.items()) {
                if (auto r = ParseRow(name, row, error))
                    table.rows_.emplace(name, std::move(*r));
                else
                    problems.push_back(fileLabel + ": " + name + ": " + error);
            }
        } else {
            problems.push_back(fileLabel + ": " + key + ": unknown key \"" + key + "\"");
        }
    }
    return table;
}

ClipTable ClipTable::Load(const fs::path& file, std::vector<std::string>& problems) {
    // A FIFO or a device in its place is refused, not waited on.
    std::string text, why;
    if (!SafeFile::ReadAll(file, text, why, 16u << 20)) {
        problems.push_back(file.generic_string() + ": cannot read the clip table (" + why + ")");
        return {};
    }
    return Parse(text, file.generic_string(), problems);
}

const ClipTable& ClipTable::Content() {
    ContentTable& c = Current();
    const fs::path root = ContentRoot();
    // Compared at every call, so a changed folder is noticed at the next lookup. The new table is
    // assigned over the old one: references returned earlier then show the new rows, and pointers
    // got from Find before that must not be used any more.
    if (!c.read || c.root != root) {
        std::vector<std::string> problems;
        c.table = Load(root / "sounds.json", problems);
        for (auto& p : problems) Log::Error(p);
        c.root = root;
        c.read = true;
    }
    return c.table;
}

void ClipTable::SetContent(ClipTable table) {
    ContentTable& c = Current();
    // Marks the table as already read for the current folder; without this the next Content call
    // would load sounds.json over it.
    c.root = ContentRoot();
    c.read = true;
    c.table = std::move(table);
}

const ClipRow* ClipTable::Find(const std::string& clip) const {
    auto it = rows_.find(clip);
    return it == rows_.end() ? nullptr : &it->second;
}

ClipRow ClipTable::Missing(const std::string& clip) {
    ClipRow row;
    // A new ClipRow has the knock recipe, so this gives 0.3 s.
    row.seconds = ClipKindSeconds(row.recipe);
    row.seed = clip;
    return row;
}

ClipRow ClipTable::RowOf(const std::string& clip) const {
    if (const ClipRow* r = Find(clip)) return *r;
    static std::mutex mutex;
    static std::unordered_set<std::string> warned;
    {
        std::lock_guard lock(mutex);
        // insert reports whether the name is new, so only the first request for a clip logs. The
        // set is shared by all tables, and the lock keeps calls from several threads from changing
        // it at once.
        if (warned.insert(clip).second)
            Log::Warning("clip \"", clip, "\" has no row in the clip table; it plays as a knock");
    }
    return Missing(clip);
}

}  // namespace eng
