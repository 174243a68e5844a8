// Shared helpers of the question pipeline tests: question builders, the demo
// tables read into a store, a private data folder.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dynamo/JsonCodec.h"
#include "dynamo/Store.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "quiz/Questions.h"

namespace pipelinetest {

using namespace AwsApi::Questions;

// Make stamps this id on every question it builds, so a test that looks questions up by theme can
// use the same constant.
inline const char* THEME = "dc373310-5dac-53f8-89c2-acd236d31d66";

// Works for any question type with these fields. An empty `area` or `campaign` means the field is
// not touched and keeps what the type's constructor gave it, which may differ from assigning an
// empty string.
template <class Kind = BooleanQuestion>
std::shared_ptr<Kind> Make(const std::string& id, int level, const std::string& difficulty,
                           const std::string& area = "", const std::string& campaign = "") {
    auto q = std::make_shared<Kind>();
    q->Id = id;
    q->Level = level;
    q->Difficulty = difficulty;
    q->Theme = THEME;
    if (!area.empty())
        q->Area = area;
    if (!campaign.empty())
        q->Campaign = campaign;
    return q;
}

// NUV_SOURCE_DIR has to be a path string defined at compile time; the demo content is read from
// the source tree, not from a copy.
inline std::filesystem::path ContentDir() {
    return std::filesystem::path(NUV_SOURCE_DIR) / "content";
}

// Every item of one demo table file.
inline std::vector<dynamo::Item> DemoItems(const std::string& table) {
    // A file that cannot be opened yields an empty list rather than an error, so a mistyped table
    // name shows up only as missing items.
    std::ifstream in(ContentDir() / "tables" / (table + ".jsonl"));
    std::vector<dynamo::Item> items;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            items.push_back(dynamo::DecodeItem(line));
        }
    }
    return items;
}

// Goes through the Store interface, so any implementation can be filled this way.
inline void SeedDemo(dynamo::Store& store) {
    for (const char* table :
         {"NUV_Themes", "NUV_Areas", "NUV_Questions.Objective", "NUV_Questions.Boolean",
          "NUV_Questions.Cards", "NUV_Questions.Concept", "NUV_Questions.Image"}) {
        for (const auto& item : DemoItems(table)) {
            store.PutItem(table, item);
        }
    }
}

// A fresh data folder and memory-only preferences for one test.
class ScratchData {
public:
    // Must be built inside a running test, since current_test_info is null elsewhere. The process
    // id keeps test programs running side by side apart, and clearing the folder first removes
    // what an earlier run with the same id may have left.
    ScratchData() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("nuv-pipeline-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = engine::DataFolder::Path();
        engine::DataFolder::Set(folder);
        engine::Preferences::SetShared(std::make_unique<engine::Preferences>());
    }
    ~ScratchData() {
        // The old path is put back before the folder goes, so the shared setting does not point at
        // a deleted folder. The error_code form of remove_all reports failure without throwing,
        // which a destructor must not do.
        engine::DataFolder::Set(previous);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::filesystem::path previous;
};

}  // namespace pipelinetest
