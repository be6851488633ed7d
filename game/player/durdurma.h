#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace game {
/// The pause menu: pausing stops the game's time and opens the menu, which resumes or leaves
/// for the main menu (nothing paid, nothing saved). Besides its buttons, the back key pauses
/// and resumes, and a level pauses itself when the player leaves the game.
class durdurma : public eng::Component {
public:
    /// The pause menu panel.
    eng::Ref<eng::Object> l;
    /// The pause button, shown while the game runs.
    eng::Ref<eng::Object> d1;
    /// Shown instead of `d1` while paused.
    eng::Ref<eng::Object> d2;
    /// Covers the level during the exit wait.
    eng::Ref<eng::Object> loadingekran;

    void OnStart();
    void OnFrame();

    /// Pause button.
    /// Closes the level panel that is up (the task list), for Escape and Enter; false if none.
    bool CloseTopPanel();
    void Tik1();
    /// Resume button.
    void devam();
    /// Exit button.
    void cikis();
    /// The exit sequence: "menu" 2 s after the exit button.
    eng::Sequence cikma();

    static void Reflect(eng::Reflector<durdurma>& r);
};

/// The level's intro text, shown for the first 4 s of play.
class baslangic : public eng::Component {
public:
    eng::Ref<eng::Object> baslangicyazi;

    void OnStart();
    /// The intro sequence: hides the text after 4 s of game time.
    eng::Sequence Kapama();

    static void Reflect(eng::Reflector<baslangic>& r);
};

}  // namespace game
