#pragma once
// What one run of the app holds, from the command line to the last frame. The desktop keeps
// it on RunApp's stack; the browser, whose page calls the frame loop back after main has
// returned, keeps it for the page's whole life.
#include <memory>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "engine/platform/DataFolderLock.h"

namespace engine {
class Engine;
class SdlWindow;
}  // namespace engine

struct AppRun {
    AppRun();
    ~AppRun();
    Options options;
    std::vector<ScriptCommand> commands;
    engine::DataFolderLock lock;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<ScriptHost> host;
};

// Reads the command line and builds everything up to the scene. -1 when the app is ready to
// run; otherwise the exit status (RunApp's).
int OpenApp(int argc, const char* const* argv, AppRun& run);
// Flushes what the window remembers and takes it all down.
void CloseApp(AppRun& run);
