#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/text.h"

namespace eng {
class Image;
}  // namespace eng

namespace game {

/// The interface language. Each scene's `diller` lists the texts a player reads there and,
/// per language, the strings to put in them: string i of a list is the text of `textler[i]`.
class diller : public eng::Component {
public:
    std::vector<eng::Ref<eng::Text>> textler;
    std::vector<std::string> english;
    std::vector<std::string> turkish;
    std::vector<std::string> russian;
    std::vector<std::string> hintce;
    std::vector<std::string> arabian;
    std::vector<std::string> spanish;
    std::vector<std::string> portugal;

    ENG_SAVE_KEY(int32_t, hangidil, YukleDil, KaydetDil,
                 {.key = "hangidil",
                  .min = 0,
                  .max = 6,
                  .meaning = "Interface language: 0 English, 1 Turkish, 2 Russian, 3 Hindi, 4 "
                             "Arabic, 5 Spanish, 6 Portuguese."});

    static void Reflect(eng::Reflector<diller>& r);

    void OnStart();

    void Eng();
    void Tr();
    void Ru();
    void Hi();
    void Ar();
    void Sp();
    void Pr();
    /// Puts the strings of language `hangidil` into the texts; another value changes nothing.
    void DillerGuncelle();

private:
    void Sec(int32_t dil);
    std::map<const eng::Image*, eng::Color> buttonColors_;  // the language buttons' own colours
    const std::vector<std::string>* Liste(int32_t dil) const;
};

}  // namespace game
