#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app.h"

namespace eng {

class RectTransform;

/// Pointer routing for the UI. Points are screen pixels (origin top left), turned into
/// canvas units with CanvasSpace. A press goes to the topmost active, raycast-blocking
/// element under it (canvases in sort order, then tree order: later draws on top); the
/// nearest button, slider or scroll bar at or above that element keeps the pointer until it
/// is released. A button fires when the release lands on itself.
class Ui {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    /// Returns true when the press landed on the UI (no world tap for this pointer).
    static bool PointerDown(Scene& scene, int pointerId, glm::vec2 screenPixel);
    static void PointerMove(Scene& scene, int pointerId, glm::vec2 screenPixel);
    /// Returns true when this pointer's press had been taken by the UI.
    static bool PointerUp(Scene& scene, int pointerId, glm::vec2 screenPixel);
    /// Routes one event by phase; returns whether the UI has the pointer.
    static bool Route(Scene& scene, int pointerId, glm::vec2 screenPixel, Phase phase);
    /// True while the UI holds this pointer (pressed on it, not yet released).
    static bool Holds(const Scene& scene, int pointerId);

    /// The topmost raycast-blocking element under a canvas point; null when none.
    static Object* HitTest(Scene& scene, glm::vec2 canvasPoint);
    /// The button, slider or other pointer target a press at a canvas point would go to.
    static Component* HandlerAt(Scene& scene, glm::vec2 canvasPoint);
    /// Every element drawn, in draw order (canvases by sort order, then tree order).
    static std::vector<Object*> DrawOrder(Scene& scene);

    // --- for the play-script runner ----------------------------------------------------
    /// Presses and releases at the centre of `element`'s rect. Returns false (with the
    /// reason in `why`) when it has no rect, is hidden, or something else is on top there.
    static bool Click(Scene& scene, Object& element, std::string* why = nullptr);
    /// The string shown by a Text or RichText on `element` (rich text without its tags).
    static std::optional<std::string> ReadText(const Object& element);
};

/// Feeds queued pointer events to the UI in frame step 2. The input module pushes what it
/// read this frame; `taken()` lists the pointers the UI kept, so they never tap the world.
class UiSystem : public EngineSystem {
public:
    struct Event {
        int pointerId = 0;
        glm::vec2 screenPixel{0.0f};
        Ui::Phase phase = Ui::Phase::Began;
    };

    void Push(Event e) { queue_.push_back(e); }
    void Input(Scene& scene) override;
    void SceneUnloading(Scene&) override {
        queue_.clear();
        taken_.clear();
    }
    /// Pointers pressed on the UI and still held (or released this frame).
    const std::vector<int>& taken() const { return taken_; }
    bool IsTaken(int pointerId) const;

private:
    std::vector<Event> queue_;
    std::vector<int> taken_;
};

}  // namespace eng
