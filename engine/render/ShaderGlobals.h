#pragma once
// Named float values that drawables read every frame, shared by the whole program
// (the store's "_CutoutDirt" dirt value, for one). Identifiers are stable for a run.
#include <string>
#include <string_view>

namespace engine::render {

class Shader {
public:
    static int PropertyToID(std::string_view name);
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalFloat(std::string_view name, float value);
    // 0 for a value never set.
    static float GetGlobalFloat(int id);
    static float GetGlobalFloat(std::string_view name);
    // Forgets every value (tests).
    static void ResetGlobals();
};

}  // namespace engine::render
