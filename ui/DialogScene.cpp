/*
 * Plays a stage's dialog shot by shot, and reads such dialogs from JSON. InitDialog finds the
 * sequence whose ID the stage names and publishes its first shot, each OnNext publishes the
 * following one, and running out of shots ends the dialog. A stage without a dialog ends too, one
 * frame later, so listeners get the end event either way. The parser refuses a whole file at its
 * first fault, so content that passes has unique IDs and at least one shot in each sequence.
 */
#include "ui/DialogScene.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/BoundedJson.h"
#include "engine/platform/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "framework/RequiredWires.h"

namespace Dialog {

// Rewinds and hands out the first shot, which leaves index at 1.
std::shared_ptr<Shot> Sequence::Init() {
    index = 0;
    return Update();
}

// Returns the shot at index and then steps on. With two shots, Init gives shot 0, the next call
// gives shot 1, and further calls give null without moving index.
std::shared_ptr<Shot> Sequence::Update() {
    if (index < 0 || index >= static_cast<std::int32_t>(shots.size())) {
        return nullptr;
    }
    return shots[static_cast<std::size_t>(index++)];
}

void Scene::OnEnable() {
    RequireWires("Dialog::Scene", {{"currentStage", currentStage}, {"currentShot", currentShot}});
    if (onInitDialog) {
        subscriptions_.Add(onInitDialog->Event, DelegateVoid::Bind<&Scene::InitDialog>(this));
    }
    if (onNext) {
        subscriptions_.Add(onNext->Event, DelegateVoid::Bind<&Scene::OnNext>(this));
    }
}

void Scene::OnDisable() {
    subscriptions_.Clear();
}

// The pending end captures `this` and must not outlive the component. Disabling alone leaves it
// scheduled.
void Scene::OnDestroy() {
    if (pendingEnd_) {
        FrameSkipper::Cancel(pendingEnd_);
        pendingEnd_.reset();
    }
}

// The shot must not be null. Its own event comes first, then the shared shot, then the camera's
// target.
void Scene::Publish(const std::shared_ptr<Shot>& shot) {
    shot->onStart.Invoke();
    if (currentShot) {
        currentShot->Value(shot);
    }
    if (cameraTarget) {
        cameraTarget->Value(shot->cameraPosition);
    }
}

void Scene::End() {
    if (onEndDialog) {
        onEndDialog->Rise();
    }
    onEnd.Invoke();
}

void Scene::InitDialog() {
    // Drops a dialog still running and an end still waiting, so that an earlier stage's end cannot
    // close the new dialog.
    sequence.reset();
    if (pendingEnd_) {
        FrameSkipper::Cancel(pendingEnd_);
        pendingEnd_.reset();
    }
    const auto stage = currentStage ? currentStage->Value() : nullptr;
    const std::string sequenceID = stage ? stage->sequenceID : std::string();
    std::shared_ptr<Sequence> match;
    if (!sequenceID.empty()) {
        for (const auto& s : sequences) {
            if (s && s->ID == sequenceID) {
                match = s;
                break;
            }
        }
    }
    // Covers a missing stage, an empty ID, an ID nothing matches and a sequence without shots.
    if (!match || match->shots.empty()) {
        // No dialog for this stage: end it on the next frame, never on this one.
        pendingEnd_ = FrameSkipper::Skip(
            [this] {
                // Cleared before End, because a listener may start a dialog at once and schedule a
                // new end; clearing afterwards would lose that one.
                pendingEnd_.reset();
                End();
            },
            1);
        return;
    }
    // The sequence is shared with the list and carries its own index, so a replay depends on Init
    // to rewind it. The shot is not null here, as empty sequences were turned away above.
    sequence = match;
    const auto shot = sequence->Init();
    // Set before the first shot goes out, so whoever reacts to that shot can already read its
    // sequence.
    if (currentSequence) {
        currentSequence->Value(sequence);
    }
    Publish(shot);
    onInit.Invoke();
}

void Scene::OnNext() {
    if (!sequence) {
        return;  // no dialog running
    }
    if (const auto shot = sequence->Update()) {
        Publish(shot);
        return;
    }
    // A dialog ends once: taps after its last shot start nothing more.
    sequence.reset();
    End();
}

namespace {

std::shared_ptr<engine::render::Picture> LoadPicture(const std::string& relative,
                                                     std::string& error) {
    // The name is checked before it is used to look for a file. `error` is written on failure
    // only.
    if (!engine::Resources::IsSafeName(relative)) {
        error = "picture \"" + relative + "\" is not a plain relative name";
        return nullptr;
    }
    const std::string path = engine::render::FindContentFile(relative);
    auto picture = path.empty() ? nullptr : engine::render::Picture::Load(path);
    if (!picture) {
        error = "picture \"" + relative + "\" cannot be read";
    }
    return picture;
}

}  // namespace

DialogContent ParseDialogContent(const std::string& text, bool loadPictures) {
    using Json = nlohmann::json;
    DialogContent out;
    // Empties the sequences, so a refused file leaves no half-read list behind, and returns a copy
    // of `out` with the reason.
    auto fail = [&out](std::string why) {
        out.sequences.clear();
        out.error = std::move(why);
        return out;
    };
    // A content file is outside bytes too: a text past the size or nesting limits
    // is refused with the reason, never handed to the recursive parser.
    if (std::string problem = engine::CheckJsonLimits(text); !problem.empty()) {
        return fail(problem);
    }
    const auto doc = engine::ParseJsonOrDiscarded(text);
    if (doc.is_discarded() || !doc.is_object()) {
        return fail("not a JSON object");
    }
    // `doc` is const, and reading a missing key of a const object with [] is undefined in
    // nlohmann::json; hence the `contains` test before each read.
    if (!doc.contains("backdrop") || !doc["backdrop"].is_string()) {
        return fail("\"backdrop\" must be a text");
    }
    out.backdrop = doc["backdrop"].get<std::string>();
    std::string why;
    if (loadPictures) {
        out.backdropPicture = LoadPicture(out.backdrop, why);
        if (!out.backdropPicture) {
            return fail(why);
        }
    }
    std::map<std::string, std::shared_ptr<engine::render::Picture>> boxes;
    if (!doc.contains("boxes") || !doc["boxes"].is_object()) {
        return fail("\"boxes\" must be an object of names to pictures");
    }
    for (const auto& [name, file] : doc["boxes"].items()) {
        if (!file.is_string()) {
            return fail("boxes." + name + " must be a text");
        }
        // Without loading, the picture stays null but the name is still recorded, so the shots'
        // box names are checked in both modes.
        std::shared_ptr<engine::render::Picture> picture;
        if (loadPictures) {
            picture = LoadPicture(file.get<std::string>(), why);
            if (!picture) {
                return fail("boxes." + name + ": " + why);
            }
        }
        boxes[name] = picture;
    }
    if (!doc.contains("sequences") || !doc["sequences"].is_array()) {
        return fail("\"sequences\" must be a list");
    }
    std::set<std::string> ids;
    std::size_t si = 0;
    for (const auto& s : doc["sequences"]) {
        // Positions in messages count from 0: the third shot of the second sequence is reported as
        // sequences[1].shots[2].
        const std::string where = "sequences[" + std::to_string(si++) + "]";
        if (!s.is_object() || !s.contains("ID") || !s["ID"].is_string() ||
            s["ID"].get<std::string>().empty()) {
            return fail(where + ": needs a non-empty \"ID\"");
        }
        auto seq = std::make_shared<Sequence>();
        seq->ID = s["ID"].get<std::string>();
        // The scene takes the first match, so a second sequence with the same ID could not be
        // reached.
        if (!ids.insert(seq->ID).second) {
            return fail(where + ": \"" + seq->ID + "\" appears twice");
        }
        if (!s.contains("shots") || !s["shots"].is_array() || s["shots"].empty()) {
            return fail(where + ": needs at least one shot");
        }
        std::size_t hi = 0;
        for (const auto& h : s["shots"]) {
            const std::string at = where + ".shots[" + std::to_string(hi++) + "]";
            if (!h.is_object() || !h.contains("dialog") || !h["dialog"].is_string()) {
                return fail(at + ": needs a \"dialog\" text");
            }
            // The type test comes before `get`, which throws on anything but a text. The name must
            // be known as well, since the [] lookup below would otherwise add an empty box.
            if (!h.contains("box") || !h["box"].is_string() ||
                !boxes.count(h["box"].get<std::string>())) {
                return fail(at + ": \"box\" must name one of the boxes");
            }
            // A missing camera becomes a JSON null, which fails the array test and gets the same
            // message as a malformed one.
            const auto& cam = h.contains("camera") ? h["camera"] : Json();
            if (!cam.is_array() || cam.size() != 2 || !cam[0].is_number() || !cam[1].is_number()) {
                return fail(at + ": \"camera\" must be [x, y]");
            }
            auto shot = std::make_shared<Shot>();
            shot->dialog = h["dialog"].get<std::string>();
            shot->dialogBox = boxes[h["box"].get<std::string>()];
            // [120, -40] becomes {120, -40, 0}.
            shot->cameraPosition = {cam[0].get<float>(), cam[1].get<float>(), 0};
            seq->shots.push_back(std::move(shot));
        }
        out.sequences.push_back(std::move(seq));
    }
    return out;
}

// Reads the file whole, as unaltered bytes, and parses it. Failure is reported through `error`, so
// callers check ok() before using the sequences.
DialogContent LoadDialogContent(const std::string& relativePath) {
    const std::string path = engine::render::FindContentFile(relativePath);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
        DialogContent out;
        out.error = relativePath + " not found";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    DialogContent out = ParseDialogContent(text.str());
    if (!out.ok()) {
        // Puts the file's name before the parser's reason, which knows only positions inside the
        // text.
        out.error = relativePath + ": " + out.error;
    }
    return out;
}

}  // namespace Dialog
