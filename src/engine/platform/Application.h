#pragma once
// What the game asks of the device: data folder, addresses, quitting, frame rate.
#include <string>
#include <vector>

namespace engine {

class Application {
  public:
    // The app's persistent-data folder (created when missing). Its parent folder is where
    // an earlier version of the app kept its data.
    static std::string persistentDataPath();
    // Opens an address with the system handler (recorded for the automation dump).
    static void OpenURL(const std::string& url);
    static void Quit();
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    // "Android" on an Android build, otherwise "Linux".
    static std::string platformName();
    static bool isAndroid();
};

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
};

// Plain file access for the data folder.
class Files {
  public:
    static bool DirectoryExists(const std::string& path);
    // Names (not paths) of the regular files directly inside `dir`, in the order the file
    // system lists them; empty when the folder is missing.
    static std::vector<std::string> ListFiles(const std::string& dir);
    static bool ReadAllText(const std::string& path, std::string& out);
    // Appends text, creating the file when missing.
    static bool AppendText(const std::string& path, const std::string& text);
    // Writes through a temporary file and a rename, so a crash leaves the old or new file.
    static bool WriteAllTextAtomic(const std::string& path, const std::string& text);
};

}  // namespace engine
