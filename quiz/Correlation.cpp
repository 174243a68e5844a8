/*
 * Lets the player sort phrases under two concepts by dragging, then checks and corrects the
 * layout. Labels and answer places both carry a side, 0 or 1, and an answer is right when the two
 * agree. Awake gives the places their sides, InitQuestion shuffles the labels and gives them texts
 * and sides, and OnButtonSubmit compares them. Submitting marks the mistakes and sends misplaced
 * labels to free places before it reports the result.
 */
#include "quiz/Correlation.h"

#include <algorithm>
#include <random>

#include "engine/ui/UINode.h"
#include "framework/ListSupport.h"
#include "quiz/TextTrim.h"

namespace Quiz {

using AwsApi::Questions::ConceptValue;

void Correlation::Awake() {
    QuestionBaseUI::Awake();
    for (Draggable* d : draggabes) {
        if (d) {
            d->Init(canvas, transferAra,
                    [this](const engine::ui::PointerEvent& e) { return GetOverDock(e); });
        }
    }
    for (std::size_t i = 0; i < docksResponse.size(); ++i) {
        if (docksResponse[i]) {
            // The first half of the list belongs to concept 0, the rest to concept 1: with four
            // places, indexes 0 and 1 get 0, and 2 and 3 get 1. The order in docksResponse
            // therefore decides the sides.
            docksResponse[i]->SetValue(i < docksResponse.size() / 2 ? 0 : 1);
        }
    }
}

void Correlation::InitQuestion(const AwsApi::Questions::QuestionPtr& config) {
    // Read before the base call, which may change the state. If a question was already on show,
    // its texts and label order stay untouched.
    const bool wasIdle = state == State::Idle;
    QuestionBaseUI::InitQuestion(config);
    if (!wasIdle) {
        return;
    }
    // The loader lets through only questions with both maps complete; anything else
    // shows empty texts rather than failing.
    auto record = std::dynamic_pointer_cast<AwsApi::Questions::ConceptQuestion>(config);
    static const AwsApi::Questions::ConceptMap NONE;
    const auto& c0 =
        record && record->Concepts && !record->Concepts->empty() ? (*record->Concepts)[0] : NONE;
    const auto& c1 =
        record && record->Concepts && record->Concepts->size() > 1 ? (*record->Concepts)[1] : NONE;
    auto text = [](const AwsApi::Questions::ConceptMap& map, const char* key) {
        const std::string* v = ConceptValue(map, key);
        return v ? TrimWhiteSpace(*v) : std::string();
    };
    if (areaAName) {
        areaAName->SetText(text(c0, "Concept"));
    }
    if (areaBName) {
        areaBName->SetText(text(c1, "Concept"));
    }

    // Each label keeps its home place, so shuffling the labels puts the texts in
    // random home places.
    std::vector<Draggable*> left = draggabes;
    std::vector<Draggable*> shuffled;
    shuffled.reserve(left.size());
    auto& rng = ListSupport::Generator();
    // Each round draws one label from those left, so four labels can come out in any of 24 orders,
    // all equally likely.
    while (!left.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, left.size() - 1);
        const std::size_t k = pick(rng);
        shuffled.push_back(left[k]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
    }
    draggabes = std::move(shuffled);

    const std::pair<const AwsApi::Questions::ConceptMap*, const char*> options[LABELS] = {
        {&c0, "Option1"}, {&c0, "Option2"}, {&c1, "Option1"}, {&c1, "Option2"}};
    for (std::size_t i = 0; i < draggabes.size(); ++i) {
        if (!draggabes[i]) {
            continue;
        }
        // The index after the shuffle picks both text and side: the label now at index 2 gets
        // Option1 of the second concept and side 1. Labels past the fourth get an empty text.
        const std::int32_t value = i < LABELS / 2 ? 0 : 1;
        draggabes[i]->Configure(i < LABELS ? text(*options[i].first, options[i].second) : "",
                                value);
        draggabes[i]->SetNormal();
    }
}

// Where docks overlap, the first in the list wins; null means the pointer is over none of them.
DragDock* Correlation::GetOverDock(const engine::ui::PointerEvent& e) const {
    for (DragDock* dock : docks) {
        engine::ui::UINode* node = dock ? dock->node() : nullptr;
        if (node && node->visible() && node->ContainsScreenPoint(e.position)) {
            return dock;
        }
    }
    return nullptr;
}

// A label can rest in a dock that is not an answer place, and that counts as not placed.
bool Correlation::IsAnswerPlace(const DragDock* dock) const {
    return dock &&
           std::find(docksResponse.begin(), docksResponse.end(), dock) != docksResponse.end();
}

void Correlation::OnButtonSubmit() {
    if (state != State::Ingame) {
        return;  // marks and moves only for an answer that counts
    }
    std::vector<DragDock*> freeFirst, freeSecond;
    bool allRight = true;
    for (DragDock* d : docksResponse) {
        if (!d) {
            continue;
        }
        Draggable* occupant = d->GetDraggable();
        // Only the sides are compared, so the two phrases of a concept may be in either of its
        // places.
        if (occupant && occupant->Value == d->GetValue()) {
            continue;
        }
        if (occupant) {
            // The place still goes on the free list below, because its wrong occupant is about to
            // be moved out.
            occupant->SetWrong();
        }
        (d->GetValue() != 0 ? freeSecond : freeFirst).push_back(d);
        allRight = false;
    }
    for (Draggable* g : draggabes) {
        if (!g) {
            continue;
        }
        // A label still being dragged is put down first, so it can be moved like the rest.
        g->CancelDrag();
        const bool placed = IsAnswerPlace(g->currentDragDock);
        if (placed && g->currentDragDock->GetValue() == g->Value) {
            continue;
        }
        // Labels in a wrong answer place were already marked in the first loop; this marks those
        // never placed.
        if (!placed) {
            g->SetWrong();
        }
        // If two labels sit on each other's side, both places are free and the labels swap. Taking
        // a place off the list keeps two labels from being sent to the same one.
        auto& free = g->Value != 0 ? freeSecond : freeFirst;
        if (!free.empty()) {
            DragDock* place = free.front();
            free.erase(free.begin());
            g->SetAnimationTarget(place);
        }
    }
    // The verdict rests on the places alone: one left empty makes the answer incorrect.
    Response(allRight ? QuestionResult::Type::Correct : QuestionResult::Type::Incorrect);
}

void Correlation::EnableButtons(bool setEnable) {
    for (Draggable* d : draggabes) {
        if (d) {
            d->SetCanDrag(setEnable);
        }
    }
}

}  // namespace Quiz
