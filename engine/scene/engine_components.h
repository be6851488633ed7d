#pragma once

namespace eng {
/// Registers the engine's own component classes (Camera, Canvas, RectTransform, Visual, the
/// UI widgets, AudioSource, Animation, Animator, NavAgent) with the registry. Safe to call
/// twice.
void RegisterEngineComponents();
}  // namespace eng
