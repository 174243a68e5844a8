#pragma once
// A headless program with a screens canvas, the pt-BR texts, and a backend over an
// embedded store seeded with the demo players; helpers to step, tap and look.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "backend/Aws.h"
#include "backend/BackendVariables.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/JsonCodec.h"
#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"
#include "ui/Strings.h"
#include "ui/UIBase.h"

// The demo players of the content, in a store whose reads can be held back.
class DemoStore final : public dynamo::Store {
public:
    DemoStore() : inner(":memory:") {
        for (const auto& spec : NuvBackend::CloudTables()) {
            inner.CreateTable(spec);
        }
        std::ifstream in(std::string(NUV_SOURCE_DIR) + "/content/tables/NUV_Players.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                inner.PutItem("NUV_Players", dynamo::DecodeItem(line));
            }
        }
    }
    std::optional<dynamo::Item> GetItem(const std::string& table, const dynamo::Item& key,
                                        bool consistent) override {
        {
            std::unique_lock lock(mutex);
            ++gets;
            released.wait(lock, [this] { return !hold; });
        }
        return inner.GetItem(table, key, consistent);
    }
    void PutItem(const std::string& table, const dynamo::Item& item) override {
        inner.PutItem(table, item);
    }
    dynamo::ScanPage Scan(const dynamo::ScanRequest& request) override {
        return inner.Scan(request);
    }
    void CreateTable(const dynamo::TableSpec& spec) override { inner.CreateTable(spec); }
    void DeleteTable(const std::string& table) override { inner.DeleteTable(table); }
    std::vector<std::string> ListTables() override { return inner.ListTables(); }
    dynamo::TableSpec DescribeTable(const std::string& table) override {
        return inner.DescribeTable(table);
    }
    // Reads wait while held, as with a server that does not answer.
    void Hold(bool value) {
        {
            std::lock_guard lock(mutex);
            hold = value;
        }
        released.notify_all();
    }
    int Gets() {
        std::lock_guard lock(mutex);
        return gets;
    }

    dynamo::EmbeddedStore inner;

private:
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;
    int gets = 0;
};

class ScreensRig : public testing::Test {
protected:
    void SetUp() override {
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        ASSERT_TRUE(program->ok());
        screens = &program->world().CreateObject("Screens");
        screens->AddComponent<engine::ui::Canvas>();
        screens->AddComponent<engine::ui::UINode>().Stretch();
        store = std::make_shared<DemoStore>();
        aws = std::make_shared<NuvBackend::Aws>(program->world().CreateObject("Backend"), store);
        awsObj = aws;
    }
    void TearDown() override {
        store->Hold(false);
        if (aws) {
            aws->DynamoContext().executor()->WaitIdle();
        }
        awsObj = nullptr;
        playerObj = nullptr;
        aws.reset();
        program.reset();
    }

    // Shows a screen as the state machine would.
    void Show(UI::UIBase& screen) {
        screen.Init();
        coreState = UI::ToInt(screen.IDState);
        Frames(40);
    }
    // Game frames (1/60 s each) without drawing; finished store reads are delivered first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (!held) {
                aws->DynamoContext().executor()->WaitIdle();
            }
            program->world().Frame();
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    void Hold(bool value) {
        held = value;
        store->Hold(value);
    }
    void Capture(const std::string& name) {
        ASSERT_TRUE(program->Screenshot("screenshots/" + name + ".png"));
        ASSERT_TRUE(program->renderer().ReadPixels(pixels));
    }
    engine::Color At(engine::SceneObject& o, float dx, float dy) const {
        const auto r = o.GetComponent<engine::ui::UINode>()->canvasRect();
        return pixels.ColorAt(static_cast<int>(r.x + dx), static_cast<int>(r.y + dy));
    }
    static bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
        return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
               std::fabs(a.b - b.b) < tolerance;
    }
    static std::string Hex(engine::Color c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                      static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
        return buf;
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = screens->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Tap(const std::string& path) {
        const auto center = Find(path).GetComponent<engine::ui::UINode>()->screenCenter();
        engine::render::InputEvent down;
        down.kind = engine::render::InputEvent::Kind::PointerDown;
        down.position = center;
        auto up = down;
        up.kind = engine::render::InputEvent::Kind::PointerUp;
        program->Inject(down);
        program->Inject(up);
        program->Frame();
    }

    engine::LogCapture log;
    std::unique_ptr<engine::automation::Program> program;
    engine::SceneObject* screens = nullptr;
    UI::Strings strings = UI::Strings::Load("pt-BR");
    IntVar coreState;
    std::shared_ptr<DemoStore> store;
    std::shared_ptr<NuvBackend::Aws> aws;
    AWSAPIObj awsObj;
    NuvPlayerObj playerObj;
    engine::render::Image pixels;
    bool held = false;
};
