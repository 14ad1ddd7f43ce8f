// Widget builders for the authored screens: pictures, labels and buttons placed on the 1080x1920 canvas.
#pragma once

#include <functional>
#include <string>

#include "platform/objects/Math.h"
#include "platform/ui/DrawItem.h"

namespace Engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace Engine

namespace Game::Ui {

// Colours of the game's look.
inline constexpr Engine::Color kInk{0.13f, 0.17f, 0.32f, 1};             // dark navy text on light backgrounds
inline constexpr Engine::Color kNight{0.09f, 0.11f, 0.22f, 1};           // fade and frames
inline constexpr Engine::Color kPaper = Engine::Color::White();          // text on buttons
inline constexpr Engine::Color kShade{0.05f, 0.06f, 0.14f, 0.6f};        // popup backdrop, locked levels
inline constexpr Engine::Color kTargetBackdrop{0.32f, 0.36f, 0.62f, 1};  // behind the target picture

// Positions follow RectTransform::Place: `anchor` is a point of the parent's rect (0..1) and also
// the pivot of the new rect, `position` its offset in canvas pixels.
Engine::Object& AddRect(Engine::Object& parent, const std::string& name, Engine::Vec2 anchor, Engine::Vec2 position,
                        Engine::Vec2 size);
Engine::Object& AddStretched(Engine::Object& parent, const std::string& name);

Engine::Image& AddImage(Engine::Object& parent, const std::string& name, const std::string& picture,
                        Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 size);
// A full-rect picture (or colour box when picture is empty) that takes no touches.
Engine::Image& AddFill(Engine::Object& parent, const std::string& name, const std::string& picture,
                       Engine::Color color);

Engine::Text& AddLabel(Engine::Object& parent, const std::string& name, const std::string& text, float fontSize,
                       Engine::Vec2 anchor, Engine::Vec2 position, Engine::Vec2 size, Engine::Color color = kInk,
                       Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter);

// An orange round button with a white icon; the action runs on a tap of the face.
Engine::Button& AddRoundButton(Engine::Object& parent, const std::string& name, const std::string& icon,
                               Engine::Vec2 anchor, Engine::Vec2 position, float size, std::function<void()> action);
// A round button whose icon object carries the Button the sound switches repaint (its Image is the icon).
Engine::Button& AddSoundButton(Engine::Object& parent, Engine::Vec2 anchor, Engine::Vec2 position, float size,
                               std::function<void()> action);
// A green wide button with an icon on the left and a label.
Engine::Button& AddWideButton(Engine::Object& parent, const std::string& name, const std::string& icon,
                              const std::string& label, Engine::Vec2 anchor, Engine::Vec2 position,
                              std::function<void()> action);

}  // namespace Game::Ui
