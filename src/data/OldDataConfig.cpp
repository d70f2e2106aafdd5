/*
 * Imports old statistics and sound settings into the current records, once, guarded by a flag in
 * CommonSetting. Each file in the old data folder whose name contains "UserDefault" is read whole,
 * and a table pairs element names with a conversion and a function that stores the result. Values
 * go straight into the shared PlayerData and CommonSetting objects, which are saved together at
 * the end.
 */
#include "data/OldDataConfig.h"

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/TextParse.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

// Android's persistent-data path ends in "/files"; its parent held the old data.
constexpr std::size_t kFilesFolderLength = 6;

enum class Kind { Bool, Int, Milliseconds };

// One row of the import: the old element's name, how its text converts, and where the number goes.
// The lambdas capture nothing, which lets them be held as plain function pointers.
struct Element {
    const char* name;
    Kind kind;
    void (*store)(int value);  // booleans arrive as 0 or 1
};

// Looks the record up at each use, so building the table at program start loads no records.
PlayerData& P() {
    return PlayerData::Instance();
}
CommonSetting& C() {
    return CommonSetting::Instance();
}

// In the order the old file is read; a file stops at its first value that does not convert.
const Element kElements[] = {
    {"is_show_help", Kind::Bool, [](int v) { C().LaunchCount = v ? 1 : 0; }},
    {"game_states_isFirstPlay", Kind::Bool, [](int v) { P().NotFirstGame = v != 0; }},
    {"maxLevel", Kind::Int, [](int v) { P().MaxLevel = v; }},
    {"highestScore", Kind::Int, [](int v) { P().HighScore = v; }},
    {"onesuit_game_states_played", Kind::Int, [](int v) { P().OnePairPlayCounts = v; }},
    {"onesuit_game_states_won", Kind::Int, [](int v) { P().OnePairWonCounts = v; }},
    {"onesuit_game_states_highscore", Kind::Int, [](int v) { P().OnePairHighScore = v; }},
    {"onesuit_game_states_besttime", Kind::Milliseconds, [](int v) { P().OnePairBestTime = v; }},
    {"onesuit_game_states_winstreak", Kind::Int, [](int v) { P().OnePairWinningStreak = v; }},
    {"twosuit_game_states_played", Kind::Int, [](int v) { P().TwoPairsPlayCounts = v; }},
    {"twosuit_game_states_won", Kind::Int, [](int v) { P().TwoPairsWonCounts = v; }},
    {"twosuit_game_states_highscore", Kind::Int, [](int v) { P().TwoPairsHighScore = v; }},
    {"twosuit_game_states_besttime", Kind::Milliseconds, [](int v) { P().TwoPairsBestTime = v; }},
    {"twosuit_game_states_winstreak", Kind::Int, [](int v) { P().TwoPairsWinningStreak = v; }},
    {"foursuit_game_states_played", Kind::Int, [](int v) { P().FourPairsPlayCounts = v; }},
    {"foursuit_game_states_won", Kind::Int, [](int v) { P().FourPairsWonCounts = v; }},
    {"foursuit_game_states_highscore", Kind::Int, [](int v) { P().FourPairsHighScore = v; }},
    {"foursuit_game_states_besttime", Kind::Milliseconds, [](int v) { P().FourPairsBestTime = v; }},
    {"foursuit_game_states_winstreak", Kind::Int, [](int v) { P().FourPairsWinningStreak = v; }},
    {"bestPop", Kind::Int, [](int v) { P().BestPop = v; }},
    {"IsPlayMusic", Kind::Bool, [](int v) { C().IsMusic = v != 0; }},
    {"IsPlaySounds", Kind::Bool, [](int v) { C().IsSound = v != 0; }},
    {"IsWaSound", Kind::Bool, [](int v) { C().IsWaSound = v != 0; }},
    {"IsPlayEffect", Kind::Bool, [](int v) { C().IsParticle = v != 0; }},
};

// Brings both kinds of text to one int, so that a single store signature serves all rows. False
// means the text did not parse.
bool Convert(const std::string& text, Kind kind, int& value) {
    if (kind == Kind::Bool) {
        bool b = false;
        if (!TextParse::Bool(text, b)) return false;
        value = b ? 1 : 0;
        return true;
    }
    // For example, a best time of "61999" milliseconds becomes 61 seconds.
    if (!TextParse::Int(text, value)) return false;
    // Milliseconds to whole seconds, the fraction dropped towards zero.
    if (kind == Kind::Milliseconds) value /= 1000;
    return true;
}

// An element that is absent is skipped and leaves its setting alone. One that doesn't convert ends
// this file, but values stored before it stay. An unreadable file changes nothing.
void ImportFile(const std::string& path) {
    std::string text;
    if (!engine::Files::ReadAllText(path, text)) return;
    for (const Element& e : kElements) {
        // Searches the whole text for each row, so the order of elements within the file doesn't
        // matter; the table's order decides what is stored before a stop.
        const auto value = OldDataConfig::ElementValue(text, e.name);
        if (!value) continue;
        int converted = 0;
        if (!Convert(*value, e.kind, converted)) return;
        e.store(converted);
    }
}

}  // namespace

std::optional<std::string> OldDataConfig::ElementValue(std::string_view text,
                                                       std::string_view name) {
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    // A value that spans a line break is passed over, and the search goes on from just after that
    // opening tag's first character.
    for (std::size_t at = text.find(open); at != std::string_view::npos;
         at = text.find(open, at + 1)) {
        const std::size_t start = at + open.size();
        const std::size_t end = text.find(close, start);
        // With no closing tag after this point, no later opening tag could have one either, so the
        // search ends.
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view value = text.substr(start, end - start);
        if (value.find_first_of("\r\n") == std::string_view::npos) return std::string(value);
    }
    return std::nullopt;
}

std::string OldDataConfig::DataDirectory() {
    const std::string path = engine::Application::persistentDataPath();
    // Guards the subtraction below, which would wrap around for a shorter path. A path such as
    // "/data/app/files" gives "/data/app".
    if (path.size() < kFilesFolderLength) return "";
    return path.substr(0, path.size() - kFilesFolderLength);
}

void OldDataConfig::RetrieveDataFromOldVersion(const std::function<void()>& dataSave) {
    CommonSetting& settings = CommonSetting::Instance();
    if (settings.NotNeedRestoreFromOldVersion) return;
    // Set before the import and whatever it finds; it reaches storage through the saves at the
    // end.
    settings.NotNeedRestoreFromOldVersion = true;

    const std::string dir = DataDirectory();
    if (!dir.empty() && engine::Files::DirectoryExists(dir))
        for (const std::string& name : engine::Files::ListFiles(dir))
            if (name.find("UserDefault") != std::string::npos) ImportFile(dir + "/" + name);

    if (dataSave) {
        dataSave();
    } else {
        PlayerData::Instance().Save();
        GameData::Instance().Save();
        CommonSetting::Instance().Save();
        // Comes last because the record saves above only put their data in the store without
        // flushing it.
        engine::PlayerPrefs::Save();
    }
}
