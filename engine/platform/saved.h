#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

/// What the game knows of one save key: its name, type, default and allowed values, who holds
/// its value, the routines that move it and what it means.
struct SaveKeyInfo {
    SaveKeyInfo() = default;
    /// A key whose default is the type's zero and whose range is open.
    SaveKeyInfo(std::string key, PrefType type, std::string holder, std::string mirror,
                std::string load, std::string save, std::string meaning)
        : key(std::move(key)),
          type(type),
          holder(std::move(holder)),
          mirror(std::move(mirror)),
          load(std::move(load)),
          save(std::move(save)),
          meaning(std::move(meaning)) {}

    std::string key;
    PrefType type = PrefType::Float;
    std::string holder;  ///< the class that declares it ("coinSistem")
    std::string mirror;  ///< the field that mirrors it ("coinSistem.coin")
    std::string load;    ///< its load routine ("Yuklecoin"); may be empty
    std::string save;    ///< its save routine ("Kaydetcoin"); may be empty
    std::string meaning;
    /// What a missing key, or one stored as another type, reads as; when it is not of `type`,
    /// the type's zero (0, 0, "").
    PrefValue fallback;
    /// The documented range of a number key, inclusive; the default is allowed besides.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool whole = false;  ///< a float key that counts: whole numbers only

    /// The default as a value of the key's type.
    PrefValue Default() const;
    /// What a missing key reads as, written as `prefs` prints values: 0, 0.25 or "".
    std::string DefaultText() const;
    /// True when `v` is of the key's type and within its documented range (or the default).
    bool Allows(const PrefValue& v) const;
    /// The allowed values in words: "0.25 to 4, or 0", "0 or more, whole numbers", "any value".
    std::string RangeText() const;
};

/// Every save key the game declares: the whole save format, known from the declarations
/// beside the statics rather than a list kept by hand.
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

/// How a value of a key is written in its declaration: a string key's as a literal.
template <class V>
using SaveLiteral = std::conditional_t<std::is_same_v<V, std::string>, const char*, V>;

template <class V>
constexpr SaveLiteral<V> SaveZero() {
    if constexpr (std::is_same_v<V, std::string>)
        return "";
    else
        return V{};
}

/// What a holder says of one save key, written with designated fields in this order:
///
///     {.key = "skorcoin", .min = 0, .whole = true, .meaning = "The wallet: the coin balance."}
template <class V>
struct SaveKeyFacts {
    const char* key = "";
    /// What a missing key, or one stored as another type, reads as.
    SaveLiteral<V> fallback = SaveZero<V>();
    /// The static's value when the app starts, and again after a restart, before any load.
    SaveLiteral<V> initial = SaveZero<V>();
    /// The documented range, inclusive (numbers only); `prefs set` refuses values outside it
    /// other than the default.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool whole = false;  ///< whole numbers only
    const char* meaning = "";
    /// Run after every load and save, to hand the value on to whoever else needs it.
    void (*then)() = nullptr;

    /// The key as the registry knows it, held by `holder`, mirrored by `holder.field`, moved
    /// by the routines named `load` and `save` (either may be empty).
    SaveKeyInfo Info(std::string holder, std::string_view field, std::string load = "",
                     std::string save = "") const {
        SaveKeyInfo i;
        i.key = key;
        i.type = PrefTypeOf<V>();
        i.mirror = holder + "." + std::string(field);
        i.holder = std::move(holder);
        i.load = std::move(load);
        i.save = std::move(save);
        i.meaning = meaning;
        i.fallback = V(fallback);
        i.min = min;
        i.max = max;
        i.whole = whole;
        return i;
    }
};

/// A key's facts with the names the macro below takes from the code.
template <class V>
struct SaveKeyDecl {
    SaveKeyFacts<V> facts;
    const char* field;
    const char* load;
    const char* save;
};

/// One declared save key bound to the static that mirrors it: `Load` copies the stored value
/// (or the default) into the static, `Save` writes the static back. Made by `ENG_SAVE_KEY`.
template <auto* Field, const auto* Decl>
struct SavedKey {
    using Value = std::remove_cvref_t<decltype(*Field)>;
    static constexpr PrefType type = PrefTypeOf<Value>();
    static constexpr const char* key() { return Decl->facts.key; }
    static constexpr Value* field() { return Field; }
    static constexpr const SaveKeyFacts<Value>& facts() { return Decl->facts; }

    static void Load() {
        const PrefValue* v = Prefs::Store().Find(key());
        const Value* stored = v ? std::get_if<Value>(v) : nullptr;
        *Field = stored ? *stored : Value(Decl->facts.fallback);
        if (Decl->facts.then) Decl->facts.then();
    }
    static void Save() {
        if constexpr (type == PrefType::Float)
            Prefs::SetFloat(key(), *Field);
        else if constexpr (type == PrefType::Int)
            Prefs::SetInt(key(), *Field);
        else
            Prefs::SetString(key(), *Field);
        if (Decl->facts.then) Decl->facts.then();
    }
    /// A value brought within the documented range (a slider's, a setter's).
    static Value Clamp(Value v) {
        if (static_cast<double>(v) < Decl->facts.min) return static_cast<Value>(Decl->facts.min);
        if (static_cast<double>(v) > Decl->facts.max) return static_cast<Value>(Decl->facts.max);
        return v;
    }

    /// Declares the key, held by the reflected class, and gives its static and routines to
    /// the reflection (`R` is an `eng::Reflector`).
    template <class R>
    static void Reflect(R& r) {
        SaveKeys::Declare(Decl->facts.Info(r.info().name, Decl->field, Decl->load, Decl->save));
        r.template saved<SavedKey>(Decl->field, Decl->load, Decl->save, Decl->facts.meaning);
    }
};

/// A holder's save keys: its start loads them all, its reflection declares them all.
template <class... Keys>
struct SaveKeyList {
    static void LoadAll() { (Keys::Load(), ...); }
    template <class R>
    static void Reflect(R& r) {
        (Keys::Reflect(r), ...);
    }
};

}  // namespace eng

/// Declares a save key inside its holder class, once: the static `field` that mirrors it, the
/// routines `load` and `save` the game calls (`Yuklecoin`, `Kaydetcoin`), the type `fieldKey`
/// that a `eng::SaveKeyList` names, and the facts (an `eng::SaveKeyFacts`) that the registry,
/// `prefs list --all` and `prefs set`'s checks read:
///
///     ENG_SAVE_KEY(float, coin, Yuklecoin, Kaydetcoin,
///                  {.key = "skorcoin", .min = 0, .whole = true, .meaning = "The wallet."});
#define ENG_SAVE_KEY(Type, field, load, save, ...)                    \
    static constexpr ::eng::SaveKeyDecl<Type> field##Declared{        \
        ::eng::SaveKeyFacts<Type> __VA_ARGS__, #field, #load, #save}; \
    inline static Type field = field##Declared.facts.initial;         \
    using field##Key = ::eng::SavedKey<&field, &field##Declared>;     \
    static constexpr auto load = field##Key::Load, save = field##Key::Save

namespace eng {

/// The older form, a key with no declared range: `Saved<&field, "key">`, its strings given
/// to `Reflector::saved`. Prefer `ENG_SAVE_KEY`.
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
