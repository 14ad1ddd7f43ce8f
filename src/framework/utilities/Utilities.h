// Stateless helpers for UI code: time, world and screen sizes, easing, pointer state, text, files,
// JSON text, CSV rows, MD5, vectors, pictures and element positions.
#pragma once

#include <any>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/utilities/Texture2D.h"
#include "platform/objects/Math.h"

namespace Engine {
class Camera;
class Canvas;
class Graphic;
class Input;
class Object;
class RectTransform;
class World;
}  // namespace Engine

namespace Korvo {

struct Utilities {
    // Milliseconds since 1970-01-01 00:00 UTC.
    static std::int64_t SystemTimeInMilliseconds();

    // Visible world size of the main camera (2 * size * aspect, 2 * size); 0 without a main camera.
    static float WorldWidth(Engine::World& world);
    static float WorldHeight(Engine::World& world);
    // The screen against the 1080x1920 reference.
    static float XScale(const Engine::World& world);
    static float YScale(const Engine::World& world);

    template <class T>
    static void SwapValue(T& a, T& b) {
        std::swap(a, b);
    }
    static float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
    static float EaseIn(float t) { return t * t * t; }

    // Pointer: the first touch, or the mouse button 0 (which is the first touch on desktops).
    static Engine::Vec2 MousePosition(const Engine::Input& input);  // (0, 0) without touches
    static bool MouseDown(const Engine::Input& input);
    static bool MouseUp(const Engine::Input& input);
    static bool MouseNone(const Engine::Input& input);

    // 'A'..'Z' to lower case; every other character as it is.
    static char CharToLower(char c);
    // Greatest common divisor of the magnitudes; gcd(0, b) = |b|; 1 when both are 0, so dividing by it is safe.
    static int GCD(int a, int b);

    // The root canvas above (or on) an element, or nullptr.
    static Engine::Canvas* GetCanvas(const Engine::Object& element);
    // The camera that draws the canvas above an element; canvases here are screen overlays, which have none.
    static Engine::Camera* GetCanvasCamera(const Engine::Object& child);

    // There is no Android activity on this platform: the call is logged and does nothing.
    static void CallExternalAndroid(std::string_view methodname, const std::vector<std::any>& args);

    // JSON text of nested ParamMap / std::map<std::string, std::any>, std::vector<std::any>, strings,
    // bools and numbers (an empty std::any is null). With addQuoteEscapes every '"' is written as \".
    // Throws std::invalid_argument naming the type of a value it cannot write.
    static std::string ConvertToJsonString(const std::any& data, bool addQuoteEscapes = false);

    // Drawing layer = sorting order of the object's sprite renderers and canvases (and its children's).
    static void SetLayer(Engine::Object& object, int layer, bool applyToChildren = true);
    static void DestroyAllChildren(Engine::Object& parent);

    // Rows at each line feed (a carriage return before it is dropped), cells at each delimiter.
    static std::vector<std::vector<std::string>> ParseCSVFile(std::string_view contents, char delimiter = ',');

    // A file named `name` anywhere under directory (the first the walk meets), or nullopt.
    static std::optional<std::filesystem::path> FindFile(std::string_view name, const std::filesystem::path& directory);
    // Every file under path whose name matches pattern ('*' any run, '?' one character), sorted.
    static std::vector<std::filesystem::path> GetFilesRecursively(const std::filesystem::path& path,
                                                                  std::string_view pattern = "*");

    // MD5 of the text's ASCII bytes (every byte outside ASCII counts as '?'), 32 lower-case hex digits.
    static std::string CalculateMD5Hash(std::string_view input);

    // Counter-clockwise by degrees.
    static Engine::Vec2 Rotate(Engine::Vec2 v, float degrees);
    static Texture2D CreateTexture(int width, int height, Engine::Color color);

    // The anchored position that puts `to`'s centre on `from`'s centre (both under one canvas).
    static Engine::Vec2 SwitchToRectTransform(const Engine::RectTransform& from, const Engine::RectTransform& to);
    static void SetAlpha(Engine::Graphic& graphic, float alpha);
};

}  // namespace Korvo
