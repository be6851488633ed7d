#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/pref_store.h"
#include "engine/platform/prefs.h"

namespace eng {

/// A save key's name written as a template argument: `Saved<&coin, "skorcoin">`.
template <size_t N>
struct KeyText {
    char text[N];
    constexpr KeyText(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

/// What the game knows of one save key: its name and type, who holds its value, the routines
/// that move it and what it means. The store's default (0, 0.0, "") is every key's default.
struct SaveKeyInfo {
    std::string key;
    PrefType type = PrefType::Float;
    std::string holder;  ///< the class that declares it ("coinSistem")
    std::string mirror;  ///< the field that mirrors it ("coinSistem.coin")
    std::string load;    ///< its load routine ("Yuklecoin"); may be empty
    std::string save;    ///< its save routine ("Kaydetcoin"); may be empty
    std::string meaning;
    /// What a missing key reads as, written as `prefs` prints values: 0, 0 or "".
    std::string DefaultText() const;
};

/// Every save key the game declares: the whole save format, known from the declarations
/// beside the statics (`Reflector::saved`) rather than a list kept by hand.
class SaveKeys {
public:
    /// Adds a key; a key declared again keeps its first declaration.
    static void Declare(SaveKeyInfo info);
    /// In declaration order.
    static const std::vector<SaveKeyInfo>& All();
    static const SaveKeyInfo* Find(std::string_view key);
};

template <class V>
constexpr PrefType PrefTypeOf() {
    if constexpr (std::is_same_v<V, float>)
        return PrefType::Float;
    else if constexpr (std::is_same_v<V, int32_t>)
        return PrefType::Int;
    else {
        static_assert(std::is_same_v<V, std::string>, "save keys hold float, int32_t or string");
        return PrefType::String;
    }
}

/// One save key bound to the static that mirrors it: `Load` copies the stored value into the
/// static, `Save` writes the static back. A holder declares it once, beside its static, and
/// takes its `Yukle…`/`Kaydet…` routines from it:
///
///     inline static float coin = 0;
///     using coinKaydi = eng::Saved<&coin, "skorcoin">;
///     static constexpr auto Yuklecoin = coinKaydi::Load, Kaydetcoin = coinKaydi::Save;
template <auto* Field, KeyText Key>
struct Saved {
    using Value = std::remove_cvref_t<decltype(*Field)>;
    static constexpr PrefType type = PrefTypeOf<Value>();
    static constexpr const char* key() { return Key.text; }
    static constexpr Value* field() { return Field; }

    static void Load() {
        if constexpr (type == PrefType::Float)
            *Field = Prefs::GetFloat(Key.text);
        else if constexpr (type == PrefType::Int)
            *Field = Prefs::GetInt(Key.text);
        else
            *Field = Prefs::GetString(Key.text);
    }
    static void Save() {
        if constexpr (type == PrefType::Float)
            Prefs::SetFloat(Key.text, *Field);
        else if constexpr (type == PrefType::Int)
            Prefs::SetInt(Key.text, *Field);
        else
            Prefs::SetString(Key.text, *Field);
    }
};

}  // namespace eng
