/*
 * Keeps named floats in one program-wide table, where a name's identifier is its index. Looking up
 * an unknown name, even just to read it, adds it with the value 0, and entries are not removed, so
 * identifiers stay valid.
 */
#include "engine/render/ShaderGlobals.h"

#include <vector>

namespace engine::render {

namespace {
struct Entry {
    std::string name;
    float value = 0;
};
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& t = Table();
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].name == name) {
            return static_cast<int>(i);
        }
    }
    t.push_back({std::string(name), 0});
    return static_cast<int>(t.size() - 1);
}

void Shader::SetGlobalFloat(int id, float value) {
    auto& t = Table();
    // An identifier outside the table is ignored here and reads as 0 in GetGlobalFloat.
    if (id >= 0 && static_cast<std::size_t>(id) < t.size()) {
        t[static_cast<std::size_t>(id)].value = value;
    }
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    SetGlobalFloat(PropertyToID(name), value);
}

float Shader::GetGlobalFloat(int id) {
    const auto& t = Table();
    return id >= 0 && static_cast<std::size_t>(id) < t.size()
               ? t[static_cast<std::size_t>(id)].value
               : 0.0f;
}

float Shader::GetGlobalFloat(std::string_view name) {
    return GetGlobalFloat(PropertyToID(name));
}

void Shader::ResetGlobals() {
    for (auto& e : Table()) {
        // Only the values go; the names stay, so identifiers held by callers still fit.
        e.value = 0;
    }
}

}  // namespace engine::render
