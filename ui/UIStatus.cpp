/*
 * Shows the player's status from shared variables and builds the page that displays it.
 * BuildStatusScreen creates the nodes, hands their pointers to a UIStatus component and wires its
 * three mode events to one label. When the component is enabled it picks a portrait, raises one of
 * the mode events, subscribes to the unsent-record count and refreshes the texts and colours. That
 * count is the one value followed live; the rest is read again on the next enable or call to
 * Refresh. The builder leaves the player, level and area variables unset, so Refresh and
 * ShowDelivery fall back to defaults while one is null.
 */
#include "ui/UIStatus.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "gamedata/RunningCampaign.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

using GameData::PortraitType;

namespace {

// The first character of a UTF-8 text, upper-cased when it is a plain letter.
std::string Initial(const std::string& name) {
    // Leading spaces and tabs are skipped, and a name with nothing else gives "?", so the avatar
    // is not left blank.
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "?";
    }
    // The lead byte tells how many bytes the character takes: "É" starts with 0xC3, so two are
    // copied. Taking one byte would cut the character and leave broken UTF-8.
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(name[first]);
    if (lead >= 0xF0) {
        len = 4;
    } else if (lead >= 0xE0) {
        len = 3;
    } else if (lead >= 0xC0) {
        len = 2;
    }
    std::string out = name.substr(first, len);
    // Only one-byte letters are raised: "anna" gives "A", while "élan" keeps its small "é".
    if (len == 1 && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

// An arrow up, "on its way up", where the font has no clock.
constexpr const char* UPLOAD_ARROW = "\u2191";

}  // namespace

void UIStatus::OnEnable() {
    // With no area, or a portrait of another kind, both nodes stay as they were.
    if (currentArea && currentArea->Value()) {
        const auto portrait = currentArea->Value()->portrait;
        if (portrait == PortraitType::SmallCircle) {
            if (portraitFull) {
                portraitFull->SetActive(false);
            }
            if (portraitSmallCircle) {
                portraitSmallCircle->SetActive(true);
            }
        } else if (portrait == PortraitType::Full) {
            if (portraitFull) {
                portraitFull->SetActive(true);
            }
            if (portraitSmallCircle) {
                portraitSmallCircle->SetActive(false);
            }
        }
    }
    // The index counts from 0, so 0 to 2 are the levels shown as 1 to 3. They are in normal mode
    // whatever the campaign, and a missing variable counts as the first level.
    const std::int32_t levelIndex = currentLevelIndex ? currentLevelIndex->Value() : 0;
    if (levelIndex <= 2) {
        onNormal.Invoke();
    } else {
        // From index 3 on, an unfinished campaign gives event mode; none at all and a completed
        // one both give cleaning mode.
        const auto ev = GameData::RunningCampaign(storeEvent, "UIStatus");
        const bool open = ev && !ev->completed;
        if (open) {
            onEvent.Invoke();
        } else {
            onClean.Invoke();
        }
    }
    // The callback captures this component, so it is kept only while the page is enabled. A change
    // made while it was hidden is caught by the Refresh that follows.
    subscriptions_.AddIf(unsentRecords, &IntVar::ValueChange,
                         [this](const std::int32_t&) { ShowDelivery(); });
    Refresh();
}

void UIStatus::OnDisable() {
    // Pairs with the subscription in OnEnable; without it each showing would add one more
    // listener.
    subscriptions_.Clear();
}

void UIStatus::ShowDelivery() {
    if (!deliveryLabel) {
        return;
    }
    // A missing variable counts as -1, like an unknown count, so the line hides instead of
    // claiming that everything was sent.
    const int unsent = unsentRecords ? unsentRecords->Value() : -1;
    deliveryLabel->gameObject().SetActive(unsent >= 0 && strings);
    if (unsent < 0 || !strings) {
        return;
    }
    // Colour and symbol together, as every feedback of the game.
    deliveryLabel->SetText(std::string(unsent > 0 ? UPLOAD_ARROW : Kit::CHECK) + " " +
                           strings->Get(unsent > 0 ? "status.unsent" : "status.sent"));
    // With 3 unsent records the line has the arrow, the waiting text and the secondary colour;
    // with 0 it has the check mark, the sent text and the colour of a right answer.
    deliveryLabel->color = unsent > 0 ? Kit::SECONDARY : Kit::CORRECT;
}

void UIStatus::Refresh() {
    const std::string nick = nickname ? nickname->Value() : std::string();
    if (nicknameLabel) {
        // The placeholder needs the string table; without it an empty nickname is shown as it is.
        nicknameLabel->SetText(nick.empty() && strings ? strings->Get("status.noPlayer") : nick);
    }
    if (initialLabel) {
        initialLabel->SetText(Initial(nick));
    }
    const auto level = currentLevel ? currentLevel->Value() : nullptr;
    if (levelLabel) {
        std::string text;
        // The level's own name wins. Otherwise the number is made from the index plus one, so
        // index 4 reads as level 5; without strings the label is emptied.
        if (level && !level->levelName.empty()) {
            text = level->levelName;
        } else if (strings) {
            const int n = (currentLevelIndex ? currentLevelIndex->Value() : 0) + 1;
            text = strings->Format("status.level", {{"n", std::to_string(n)}});
        }
        levelLabel->SetText(text);
    }
    const auto area = currentArea ? currentArea->Value() : nullptr;
    if (areaLabel) {
        areaLabel->SetText(area ? area->name : std::string());
    }
    // The kit's colours stand in when there is no area, so nothing keeps the tint of an area shown
    // before.
    const engine::Color primary = area ? area->primaryColor : Kit::PRIMARY;
    const engine::Color secondary = area ? area->secondaryColor : Kit::BORDER;
    if (avatarFrame) {
        avatarFrame->color = primary;
    }
    if (initialLabel) {
        // The initial lies on the frame, so its colour has to follow the frame's to stay readable.
        initialLabel->color = engine::ui::ReadableTextOn(primary);
    }
    if (progressFill) {
        progressFill->color = primary;
        progressFill->fillAmount = area ? area->AreaProgress() : 0.0f;
    }
    if (progressTrack) {
        // A pale tint of the secondary colour, so the filled part always stands out.
        progressTrack->color = engine::Color::Lerp(secondary, Kit::SURFACE, 0.6f);
    }
    // Without an area both counts are 0, in step with the empty bar above.
    if (progressLabel && strings) {
        const int total = area ? static_cast<int>(area->stages.size()) : 0;
        const int done = area ? area->CompleteStageCount() : 0;
        progressLabel->SetText(strings->Format(
            "status.progress", {{"done", std::to_string(done)}, {"total", std::to_string(total)}}));
    }
    ShowDelivery();
}

// The component keeps the addresses of `strings` and `coreState`, so both must outlive the page.
StatusScreen BuildStatusScreen(engine::SceneObject& screens, const Strings& strings,
                               IntVar& coreState) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    StatusScreen s;
    engine::SceneObject& page = Page(screens, "Status", effects::PageTone::PrimaryTop);
    s.page = &page;
    auto& status = page.AddComponent<UIStatus>();
    status.IDState = CoreState::Status;
    status.coreState = &coreState;
    status.strings = &strings;

    // The avatar in its round frame, then the nickname.
    const float avatar = 256;
    // A white ring around the frame, so it stands out on the page.
    engine::SceneObject& ring =
        Node(page, "AvatarRing", CANVAS_W / 2 - avatar / 2 - 8, 88, avatar + 16, avatar + 16);
    auto& ringFill = Fill(ring, SURFACE, ui::Shape::Circle);
    ringFill.outlineWidth = 2;
    // The frame sits 8 units inside the ring on each side: the ring is 272 wide from y 88, the
    // frame 256 wide from y 96.
    engine::SceneObject& frame =
        Node(page, "Avatar", CANVAS_W / 2 - avatar / 2, 96, avatar, avatar);
    status.avatarFrame = &Fill(frame, PRIMARY, ui::Shape::Circle);
    status.initialLabel =
        &Text(frame, "Initial", 0, 0, avatar, avatar, "?", 120, true, SURFACE, TextAlign::Center);
    status.initialLabel->wrap = false;
    // Where the avatar editor's picture goes; the two portrait looks of an area.
    status.portraitFull = &Node(frame, "PortraitFull", 0, 0, avatar, avatar);
    // Half the avatar's size, offset by a quarter: 128 wide at 64, which centres it in the 256
    // frame.
    status.portraitSmallCircle = &Node(frame, "PortraitSmallCircle", avatar * 0.25f, avatar * 0.25f,
                                       avatar * 0.5f, avatar * 0.5f);
    status.portraitSmallCircle->SetActive(false);
    status.nicknameLabel =
        &Text(page, "Nickname", MARGIN, 384, WIDTH, 64, "", 48, true, TEXT, TextAlign::Center);
    status.nicknameLabel->wrap = false;
    // Long names shrink, then end in "…", rather than run off the page.
    status.nicknameLabel->minFontSize = 30;
    status.nicknameLabel->ellipsis = true;
    // Whether the progress is still on the device or already sent, under the name.
    status.deliveryLabel = &Text(page, "Delivery", MARGIN, 448, WIDTH, 40, "", 24, false, SECONDARY,
                                 TextAlign::Center);
    status.deliveryLabel->wrap = false;
    status.deliveryLabel->minFontSize = 20;
    status.deliveryLabel->ellipsis = true;
    // Hidden until ShowDelivery has a known count to report.
    status.deliveryLabel->gameObject().SetActive(false);

    // The level and area card with the progress bar.
    const float cardY = 496, cardH = 352, pad = 40;
    // The card ends at 496 + 352 = 848, and AddStatusShortcuts puts its row at a fixed 880, so a
    // taller card needs that row moved too.
    engine::SceneObject& card = Card(page, "Progress", MARGIN, cardY, WIDTH, cardH);
    status.levelLabel = &Text(card, "Level", pad, 32, WIDTH - 2 * pad, 40, "", 24, true, SECONDARY);
    status.levelLabel->wrap = false;
    status.levelLabel->minFontSize = 20;
    status.levelLabel->ellipsis = true;
    status.areaLabel = &Text(card, "Area", pad, 80, WIDTH - 2 * pad, 104, "", 36, true, TEXT);
    status.areaLabel->minFontSize = 28;
    status.areaLabel->ellipsis = true;
    s.mode = &Text(card, "Mode", pad, 184, WIDTH - 2 * pad, 36, "", 24, false, SECONDARY);
    engine::SceneObject& bar = Node(card, "Bar", pad, 236, WIDTH - 2 * pad, 32);
    status.progressTrack = &Fill(bar, BORDER, ui::Shape::RoundedRect, 16);
    engine::SceneObject& fill = Node(bar, "Fill", 0, 0, WIDTH - 2 * pad, 32);
    status.progressFill = &Fill(fill, PRIMARY, ui::Shape::RoundedRect, 16);
    // Lets Refresh show progress through fillAmount alone: 0.25 fills a quarter of the width, with
    // no resizing of the node.
    status.progressFill->fillMethod = ui::FillMethod::Horizontal;
    status.progressLabel =
        &Text(card, "Stages", pad, 284, WIDTH - 2 * pad, 40, "", 30, false, TEXT);

    ButtonParts play = PrimaryButton(page, "Play", CANVAS_H - MARGIN - 64 - BUTTON_H - 64,
                                     strings.Get("status.play"));
    play.label->fontSize = 40;
    s.play = play.button;

    // The label pointer is copied out because `s` is a local, while the listeners live on after
    // this call.
    ui::Label* mode = s.mode;
    // Normal mode must clear the label, or the text of an earlier mode would stay.
    status.onNormal.AddListener([mode] { mode->SetText(""); });
    status.onEvent.AddListener([mode, t = strings.Get("status.event")] { mode->SetText(t); });
    status.onClean.AddListener([mode, t = strings.Get("status.clean")] { mode->SetText(t); });
    s.status = &status;
    return s;
}

}  // namespace UI
