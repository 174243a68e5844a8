/*
 * Lays out one result page under the screens' root and hands back the parts a caller may go on to
 * fill or wire. The colour fills the band, draws the symbol on its circle and settles the title's
 * ink. Positions are measured from the parent's top left corner, y downwards, and the page comes
 * back inactive from Page.
 */
#include "ui/ResultPage.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace UI {

ResultPageParts BuildResultPage(engine::SceneObject& screens, const std::string& name,
                                engine::Color colour, const std::string& symbol,
                                const std::string& title, const std::string& body,
                                const std::string& next) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    ResultPageParts p;
    engine::SceneObject& page = Page(screens, name);
    p.page = &page;
    const engine::Color ink = ui::ReadableTextOn(colour);

    engine::SceneObject& band = Node(page, "Band", 0, 0, CANVAS_W, 560);
    Fill(band, colour);
    const float mark = 208;
    engine::SceneObject& circle = Node(band, "Symbol", CANVAS_W / 2 - mark / 2, 80, mark, mark);
    Fill(circle, SURFACE, ui::Shape::Circle);
    // Compared by content, as symbol is a std::string, so a copy of the character matches too.
    if (symbol == CLOCK) {
        // The bundled font has no clock, so it is drawn: a ring and two hands.
        const float face = 128;
        engine::SceneObject& clock =
            Node(circle, "Mark", (mark - face) / 2, (mark - face) / 2, face, face);
        auto& ring = Fill(clock, colour, ui::Shape::Ring);
        ring.ringThickness = 14;
        auto hand = [&](const char* n, float len, float angle) {
            engine::SceneObject& h = Node(clock, n, face / 2 - 7, face / 2 - len, 14, len + 7);
            auto* node = h.GetComponent<ui::UINode>();
            // The hand turns about this point, which the next line puts at the ring's centre.
            // Minute: 44 + 7 = 51 tall, pivot 44 / 51 = 0.86 from the top, which leaves a 7-point
            // tail past the centre.
            node->pivot = {0.5f, len / (len + 7)};
            node->anchoredPosition = {face / 2, face / 2};
            node->rotation = angle;
            Fill(h, colour, ui::Shape::RoundedRect, 7);
        };
        hand("Minute", 44, 0);
        hand("Hour", 32, 120);
    } else {
        auto& sym =
            Text(circle, "Mark", 0, 0, mark, mark, symbol, 120, true, colour, TextAlign::Center);
        sym.wrap = false;
    }
    p.title =
        &Text(band, "Title", MARGIN, 312, WIDTH, 144, title, 48, true, ink, TextAlign::Center);
    p.title->minFontSize = 36;

    // The card starts 560 - 488 = 72 points above the band's lower edge and overlaps it; the title
    // ends at 312 + 144 = 456, 32 points clear of the card.
    const float cardY = 488, cardH = 400;
    p.card = &Card(page, "Card", MARGIN, cardY, WIDTH, cardH);
    p.body = &Text(*p.card, "Body", 40, 40, WIDTH - 80, cardH - 80, body, 30, false, TEXT,
                   TextAlign::Center);
    p.body->minFontSize = 26;

    // 1280 - 32 - 64 - 96 = 1088, so the button ends 96 points above the canvas bottom.
    p.next = PrimaryButton(page, "Continue", CANVAS_H - MARGIN - 64 - BUTTON_H, next);
    return p;
}

}  // namespace UI
