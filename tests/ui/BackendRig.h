// The screens rig with a backend over an embedded store seeded with the demo
// players of the content; the store's reads can be held back.
#pragma once

#include "UiRig.h"
#include "backend/Aws.h"
#include "backend/BackendVariables.h"
#include "tests/support/ControlledStore.h"

class BackendRig : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        store = std::make_shared<ControlledStore>();
        store->Seed("NUV_Players",
                    std::string(NUV_SOURCE_DIR) + "/content/tables/NUV_Players.jsonl");
        aws = std::make_shared<NuvBackend::Aws>(program->world().CreateObject("Backend"), store);
        awsObj = aws;
        beforeFrame = [this] {
            if (!held) {
                aws->DynamoContext().executor()->WaitIdle();
            }
        };
    }
    void TearDown() override {
        store->Hold(false);
        aws->DynamoContext().executor()->WaitIdle();
        awsObj = nullptr;
        playerObj = nullptr;
        aws.reset();
        ScreensRig::TearDown();
    }
    void Hold(bool value) {
        held = value;
        store->Hold(value);
    }

    std::shared_ptr<ControlledStore> store;
    std::shared_ptr<NuvBackend::Aws> aws;
    AWSAPIObj awsObj;
    NuvPlayerObj playerObj;
    bool held = false;
};
