/*
 * Owns a fresh engine for each test and turns the engine's callbacks into strings a test can
 * compare. SetUp builds the app, a test adds Probe components under Root(), and Frames steps the
 * engine so that their callbacks append to the fixture's trace. Reading the trace after stepping
 * gives the order of events across all the probes that share it.
 */
#pragma once
// A bare engine (no game) with a temporary data folder, stepped at 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "support/HeadlessApp.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { app_ = std::make_unique<HeadlessApp>(HeadlessApp::Options::Bare()); }
    // Destroying the app here, not with the fixture's members, lets destroy callbacks still reach
    // a live trace.
    void TearDown() override { app_.reset(); }
    HeadlessApp& app() { return *app_; }
    engine::Engine& eng() { return app_->engine(); }
    void Frames(int n) { app_->RunFrames(n); }
    engine::GameObject* Root() { return app_->uiRoot(); }

    std::vector<std::string> trace;  // outlives the app, which is torn down first
    std::unique_ptr<HeadlessApp> app_;
};

// Records what happens to it, in order, into a shared trace.
class Probe : public engine::Component {
  public:
    // The trace is borrowed, so it must be non-null and outlive the probe. With lifecycle false,
    // awake, start, update and destroy are left out, while input, pause and quit are still logged.
    explicit Probe(std::vector<std::string>* trace, std::string name = "p", bool lifecycle = true)
        : trace_(trace), name_(std::move(name)), lifecycle_(lifecycle) {}
    void Awake() override { Life("awake"); }
    void Start() override { Life("start"); }
    void Update() override {
        Life("update");
        // Runs after the log entry, so whatever the hook logs follows this probe's "update".
        if (onUpdate) onUpdate();
    }
    void OnDestroy() override { Life("destroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { Log("quit"); }
    void OnPress(bool down) override { Log(down ? "press" : "release"); }
    void OnClick() override { Log("click"); }
    void OnDoubleClick() override { Log("doubleclick"); }
    void OnDragStart() override { Log("dragstart"); }
    void OnDrag(engine::Vec2 d) override {
        Log("drag");
        drags.push_back(d);
    }
    void OnDragEnd() override { Log("dragend"); }
    void OnDragOut(engine::GameObject*) override { Log("dragout"); }
    void Log(const std::string& what) { trace_->push_back(name_ + ":" + what); }
    void Life(const std::string& what) {
        if (lifecycle_) Log(what);
    }

    std::function<void()> onUpdate;
    std::vector<engine::Vec2> drags;

  private:
    std::vector<std::string>* trace_;
    std::string name_;
    bool lifecycle_;
};
