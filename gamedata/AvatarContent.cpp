/*
 * Turns the avatar JSON into option groups, palettes and layer pictures for each character. Load
 * reads the file into a string and passes it to Parse, which walks the characters and their
 * groups. Group and picture lists are filled in the same pass, so one pair of indices addresses
 * both.
 */
#include "gamedata/AvatarContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/platform/BoundedJson.h"

namespace GameData {

namespace {
// "#FF8000" becomes 0xFF8000. The length check leaves stoul six characters, too few for an
// out_of_range error, which Parse does not catch.
engine::Color ParseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        throw std::runtime_error("avatar palette colour is not #RRGGBB: " + text);
    }
    return engine::Color::FromHex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}
}  // namespace

AvatarContent AvatarContent::Parse(const std::string& jsonText) {
    AvatarContent out;
    try {
        const auto json = engine::ParseJson(jsonText);
        out.layers = json.at("layers").get<std::vector<std::string>>();
        // Each group gets its own copy of a palette: the selected index is per group.
        auto palette = [&](const std::string& name, int defaultColor) {
            auto p = std::make_shared<ColorGroup>();
            p->name = name;
            p->defaultColor = defaultColor;
            for (const auto& c : json.at("palettes").at(name)) {
                p->colors.push_back(ParseColour(c.get<std::string>()));
            }
            // emplace keeps an existing entry, so the map holds the copy of the first group using
            // a name; later copies are reached through their groups.
            out.palettes.emplace(name, p);
            return p;
        };
        for (const auto& [name, groups] : json.at("characters").items()) {
            Character character;
            for (const auto& g : groups) {
                AvatarConfigurator::Group group;
                group.name = g.at("name").get<std::string>();
                group.colorOnly = g.value("colorOnly", false);
                auto colours =
                    palette(g.at("palette").get<std::string>(), g.value("defaultColor", 0));
                std::vector<std::map<std::string, std::string>> parts;
                // A colour-only group leaves itens empty but still gets one entry in parts, at
                // index 0.
                if (group.colorOnly) {
                    group.colorGroup = colours;
                    std::map<std::string, std::string> layerParts;
                    for (const auto& [layer, part] : g.at("layers").items()) {
                        layerParts[layer] =
                            "avatar/" + name + "/" + part.get<std::string>() + ".png";
                    }
                    group.icon = "avatar/" + name + "/icon_skin.png";
                    parts.push_back(layerParts);
                } else {
                    std::int32_t index = 0;
                    for (const auto& i : g.at("items")) {
                        AvatarConfigurator::Subgroup item;
                        item.name = i.at("name").get<std::string>();
                        item.index = index++;
                        // Without noPalette, the items of a group share one palette object, so a
                        // colour choice carries over between them.
                        if (!i.value("noPalette", false)) {
                            item.colorGroup = colours;
                        }
                        std::map<std::string, std::string> layerParts;
                        for (const auto& [layer, part] : i.at("parts").items()) {
                            layerParts[layer] =
                                "avatar/" + name + "/" + part.get<std::string>() + ".png";
                            // The first layer visited names the icon: part "hair1" of "woman"
                            // gives "avatar/woman/icon_hair1.png".
                            if (item.icon.empty()) {
                                item.icon =
                                    "avatar/" + name + "/icon_" + part.get<std::string>() + ".png";
                            }
                        }
                        group.itens.push_back(std::move(item));
                        parts.push_back(std::move(layerParts));
                    }
                    // Takes the first non-empty icon, since an item without parts has none.
                    for (const auto& item : group.itens) {
                        if (group.icon.empty()) {
                            group.icon = item.icon;
                        }
                    }
                }
                // Both lists must grow together, or groups[i] and parts[i] would describe
                // different groups.
                character.groups.push_back(std::move(group));
                character.parts.push_back(std::move(parts));
            }
            out.characters.emplace(name, std::move(character));
        }
    } catch (const engine::JsonError& e) {
        throw std::runtime_error(std::string("avatar content: ") + e.what());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("avatar content: ") + e.what());
    } catch (const std::invalid_argument&) {
        // stoul throws this when no hexadecimal digit starts the text. The runtime_error for a
        // wrong length or a missing '#' matches no handler here and passes through unchanged.
        throw std::runtime_error("avatar content: a palette colour is not hexadecimal");
    }
    return out;
}

AvatarContent AvatarContent::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("avatar content: cannot read " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace GameData
