#include "app/AreaThemeWiring.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

namespace app {

namespace {

// Labels that show the area's name, as long as the theme's object is active.
class AreaNameLabels : public engine::Component {
public:
    StringVar* name = nullptr;
    std::vector<engine::ui::Label*> labels;

    void Show(const std::string& text) {
        for (engine::ui::Label* label : labels) {
            label->SetText(text);
        }
    }

protected:
    void OnEnable() override {
        if (name) {
            Show(name->Value());
            name->ValueSet += DelegateGeneric<std::string>::Bind<&AreaNameLabels::Show>(this);
        }
    }
    void OnDisable() override {
        if (name) {
            name->ValueSet -= DelegateGeneric<std::string>::Bind<&AreaNameLabels::Show>(this);
        }
    }
};

}  // namespace

GameData::AreaTheme& BuildAreaTheme(engine::World& world, const AreaThemeChannels& channels,
                                    std::vector<engine::ui::Label*> nameLabels) {
    auto& o = world.CreateObject("AreaTheme");
    o.SetActive(false);
    auto& labels = o.AddComponent<AreaNameLabels>();
    labels.name = channels.name;
    std::erase(nameLabels, nullptr);
    labels.labels = std::move(nameLabels);
    auto& theme = o.AddComponent<GameData::AreaTheme>();
    theme.areaVar = channels.area;
    theme.areaName = channels.name;
    theme.areaPrimaryColor = channels.primaryColor;
    theme.areaSecondaryColor = channels.secondaryColor;
    theme.onNewTheme = channels.onNewTheme;
    o.SetActive(true);
    return theme;
}

}  // namespace app
