// The static facades forward to the running engine; with none they answer neutrally.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
// Asked anew at each call, so no facade keeps a pointer to an engine that has ended.
Engine* E() {
    return Engine::Current();
}
}  // namespace

float Time::deltaTime() {
    return E() ? E()->deltaTime : 0.f;
}
float Time::unscaledDeltaTime() {
    return E() ? E()->unscaledDeltaTime : 0.f;
}
float Time::timeScale() {
    return E() ? E()->timeScale : 1.f;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops scaled time while unscaled time runs on.
    if (E()) E()->timeScale = scale < 0 ? 0 : scale;
}
double Time::time() {
    return E() ? E()->time : 0.0;
}
double Time::realtimeSinceStartup() {
    return E() ? E()->realtime : 0.0;
}
std::uint64_t Time::frameCount() {
    return E() ? E()->frameCount : 0;
}
// Turns a wait in scaled seconds into real ones: 3 s at a scale of 0.5 gives 6.0001 s. What is
// already due gives 0, and at scale 0 a wait that is still ahead gives kNever.
double Time::Until(double scaledSeconds) {
    if (scaledSeconds <= 0) return 0;
    const float scale = timeScale();
    // A tenth of a millisecond past it: a countdown stepped by exactly its wait (in float
    // frame times) is then surely past zero, as "< 0" and "> 0" tests want.
    return scale > 0 ? scaledSeconds / scale + 1e-4 : Component::kNever;
}

bool Input::GetKeyDown(KeyCode key) {
    return E() && E()->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return E() && E()->KeyUp(key);
}
bool Input::GetKey(KeyCode key) {
    return E() && E()->KeyHeld(key);
}
bool Input::GetKeyDown(KeyChord chord) {
    return E() && E()->KeyDown(chord);
}
bool Input::keyboard() {
    return E() && E()->config().keyboard;
}

std::string Application::persistentDataPath() {
    return E() ? E()->persistentDataPath() : "";
}
void Application::OpenURL(const std::string& url) {
    if (E()) E()->OpenURL(url);
}
void Application::Quit() {
    if (E()) E()->RequestQuit();
}
void Application::SetTargetFrameRate(int fps) {
    if (E()) E()->targetFrameRate = fps;
}
int Application::targetFrameRate() {
    return E() ? E()->targetFrameRate : -1;
}
std::string Application::platformName() {
    return isAndroid() ? "Android" : "Linux";
}
bool Application::isAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

int Screen::width() {
    return E() ? E()->screenWidth() : 0;
}
int Screen::height() {
    return E() ? E()->screenHeight() : 0;
}
float Screen::dpi() {
    return E() ? E()->dpi() : 0.f;
}

bool Files::DirectoryExists(const std::string& path) {
    // With an error code passed, a failed query answers false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// Gives bare file names without the folder, in whatever order the file system yields them;
// subfolders are left out. A folder that cannot be opened gives an empty list, and an error on the
// way ends the list with the names found so far.
std::vector<std::string> Files::ListFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    return names;
}

bool Files::ReadAllText(const std::string& path, std::string& out) {
    // A folder opens as a stream that reads as empty.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // For an empty file this sets the fail bit on ss, not on in, so the file still counts as read
    // and gives an empty text.
    ss << in.rdbuf();
    if (in.bad()) return false;
    // Assigned only on success: after a failure the caller's string is unchanged.
    out = ss.str();
    return true;
}

bool Files::AppendText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return false;
    out << text;
    return static_cast<bool>(out);
}

// Writes the whole text to a neighbouring ".tmp" file and then renames it over the target, so a
// reader finds the old text or the new, not a half-written one. If writing fails, the file at path
// is left as it was.
bool Files::WriteAllTextAtomic(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Error("WriteAllTextAtomic " + path + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
