/*
 * Suggests the registered name a misspelt one probably meant and gathers the lists of names to
 * choose from. DidYouMean wraps the result of ClosestName, which compares the wrong name with each
 * candidate by edit distance, as text to append to an error message.
 */
#include "engine/scene/closest_name.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/reflect.h"

namespace eng {
namespace {

char NameLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Optimal string alignment distance: insertions, deletions, substitutions and swaps of
// neighbours, which is how names are mistyped.
size_t NameEditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of `a` and the first j of `b`; row
    // and column 0 are distances from an empty string.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = NameLower(a[i - 1]) == NameLower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two crossed neighbours cost one edit: "Tetx" is 1 from "Text", where substitutions
            // alone would make it 2.
            if (i > 1 && j > 1 && NameLower(a[i - 1]) == NameLower(b[j - 2]) &&
                NameLower(a[i - 2]) == NameLower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::string ClosestName(std::string_view wrong, const std::vector<std::string>& names) {
    // One edit in a short name, up to three in a long one: further than that is a guess.
    const size_t limit = wrong.size() <= 4 ? 1 : wrong.size() <= 9 ? 2 : 3;
    std::string best;
    // Starting one past the limit lets the strict comparison below accept distances up to the
    // limit; on a tie the earlier name stays.
    size_t bestDistance = limit + 1;
    for (const std::string& n : names) {
        // An identical name is no suggestion, but one differing only in case has distance 0 and
        // wins.
        if (n == wrong) continue;
        const size_t d = NameEditDistance(wrong, n);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& names) {
    const std::string best = ClosestName(wrong, names);
    return best.empty() ? "" : "; did you mean \"" + best + "\"?";
}

std::vector<std::string> ComponentNames() {
    std::vector<std::string> out;
    for (const ClassInfo* c : Registry::Get().All()) out.push_back(c->name);
    return out;
}

std::vector<std::string> SettableFieldNames(const ClassInfo& info) {
    std::vector<std::string> out;
    // State fields are not for a scene to set, so suggesting one would mislead.
    for (const FieldInfo& f : info.fields)
        if (!f.state) out.push_back(f.name);
    return out;
}

std::vector<std::string> HandlerNames(const ClassInfo& info) {
    std::vector<std::string> out;
    for (const HandlerInfo& h : info.handlers) out.push_back(h.name);
    return out;
}

}  // namespace eng
