/*
 * Switches the interface language by overwriting the listed texts from the chosen language's
 * string list. A language button goes through Sec, which sets the number, saves it and redraws;
 * OnStart loads the number and takes the same redraw path. The number ties together the button
 * methods, Liste and the handler names, so the three must keep one order.
 */
#include "game/menu/diller.h"

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "game/menu/choice_marks.h"

namespace game {

void diller::Reflect(eng::Reflector<diller>& r) {
    hangidilKey::Reflect(r);
    r.field("textler", &diller::textler)
        .field("english", &diller::english)
        .field("turkish", &diller::turkish)
        .field("russian", &diller::russian)
        .field("hintce", &diller::hintce)
        .field("arabian", &diller::arabian)
        .field("spanish", &diller::spanish)
        .field("portugal", &diller::portugal)
        .handler("Eng", &diller::Eng)
        .handler("Tr", &diller::Tr)
        .handler("Ru", &diller::Ru)
        .handler("Hi", &diller::Hi)
        .handler("Ar", &diller::Ar)
        .handler("Sp", &diller::Sp)
        .handler("Pr", &diller::Pr)
        .handler("DillerGuncelle", &diller::DillerGuncelle);
}

void diller::OnStart() {
    YukleDil();
    DillerGuncelle();
}

void diller::Eng() { Sec(0); }
void diller::Tr() { Sec(1); }
void diller::Ru() { Sec(2); }
void diller::Hi() { Sec(3); }
void diller::Ar() { Sec(4); }
void diller::Sp() { Sec(5); }
void diller::Pr() { Sec(6); }

void diller::Sec(int32_t dil) {
    hangidil = dil;
    KaydetDil();
    DillerGuncelle();
}

const std::vector<std::string>* diller::Liste(int32_t dil) const {
    switch (dil) {
        case 0:
            return &english;
        case 1:
            return &turkish;
        case 2:
            return &russian;
        case 3:
            return &hintce;
        case 4:
            return &arabian;
        case 5:
            return &spanish;
        case 6:
            return &portugal;
        default:
            // Null tells DillerGuncelle to stop before it uses the number as an index.
            return nullptr;
    }
}

void diller::DillerGuncelle() {
    const std::vector<std::string>* liste = Liste(hangidil);
    if (!liste) return;
    // A list shorter than the texts is a scene mistake: the texts it has no string for keep
    // what they show.
    if (liste->size() < textler.size())
        eng::Log::Warning(object().path(), ": diller: language ", hangidil, " has ", liste->size(),
                          " strings for ", textler.size(), " texts");
    // Both bounds matter: with 10 texts and 8 strings, texts 0 to 7 change and the last two stay.
    for (size_t i = 0; i < textler.size() && i < liste->size(); ++i) textler[i]->text = (*liste)[i];
    // The language buttons light the chosen one; the scene's first list does it for all.
    static const std::vector<std::string> kHandlers = {"Eng", "Tr", "Ru", "Hi", "Ar", "Sp", "Pr"};
    // The saved colours belong to one component, so a second one marking the same buttons could
    // store a lit colour as the base. The index is within 0 to 6 here, since Liste returned a list
    // for it.
    if (const auto all = scene()->ComponentsOfType<diller>(); !all->empty() && all->front() == this)
        MarkChoice(*scene(), kHandlers, kHandlers[static_cast<size_t>(hangidil)], buttonColors_);
}

}  // namespace game
