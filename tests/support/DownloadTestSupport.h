// What the download and location tests share: a world on the stepped clock in
// which the connectivity monitor already reports a safe connection, a scratch
// folder, and a wait that steps frames until a worker's result is there.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/EchoProbe.h"
#include "framework/InternetConnectivity.h"
#include "tests/support/WaitFor.h"

namespace nuvtest {

struct AnsweringProbe : engine::EchoProbe {
    bool IsDone() const override { return true; }
    bool Answered() const override { return true; }
    int RoundTripMs() const override { return 10; }
};

class NetworkWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        InternetConnectivity::SetProbeFactory(
            [](const std::string&) { return std::make_unique<AnsweringProbe>(); });
        InternetConnectivity::SetReachability([this] { return reachable; });
        engine::World::SetCurrent(&world);
        world.CreateObject("Net").AddComponent<InternetConnectivity>();
        world.RunFrames(60);  // past the first probe: Online
        ASSERT_TRUE(InternetConnectivity::Safe());

        std::random_device rd;
        scratch = std::filesystem::temp_directory_path() /
                  ("nuv-net-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(scratch);
        engine::DataFolder::Set(scratch / "data");
    }

    void TearDown() override {
        InternetConnectivity::ResetHooks();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    // Steps frames until `done` holds: the transfers' threads report on frames.
    ::testing::AssertionResult RunUntil(const std::function<bool()>& done,
                                        const std::string& what = "the transfer") {
        return nuvtest::RunUntil(
            done, [this] { world.Frame(); }, what);
    }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in) {
            return {};
        }
        std::string out(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(out.data(), static_cast<std::streamsize>(out.size()));
        return out;
    }

    static std::string Pattern(std::size_t size) {
        std::string out(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = static_cast<char>(i % 251);
        }
        return out;
    }

    bool reachable = true;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    std::filesystem::path scratch;
};

}  // namespace nuvtest
