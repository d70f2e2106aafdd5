#pragma once
// A fresh engine on a temporary data folder per test; the folder is removed afterwards.
// The game's singletons reset themselves when the engine shuts down.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace test_support {

inline std::filesystem::path UniqueTempDir(const std::string& stem) {
    static std::atomic<unsigned> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    if (info) name += std::string("-") + info->name();
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace test_support

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    // Starts (or, when one runs, restarts) the engine on the same data folder: a restart
    // is the next run of the app.
    void StartEngine() {
        engine_.reset();
        if (dataDir_.empty()) dataDir_ = test_support::UniqueTempDir("fennick");
        engine::EngineConfig config;
        config.dataDir = dataDir_.string();
        config.echoLog = false;
        config.seed = 1234;
        engine_ = std::make_unique<engine::Engine>(config);
    }

    // Error lines written since the engine started.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (const auto& line : engine::Log::Lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    engine::Engine& engine() { return *engine_; }

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};
