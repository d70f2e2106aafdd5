/*
 * Launches the game headlessly and drives it by widget path: taps and the back key go in, while
 * positions, texts, sprite names and the names of the open page and pop-ups come out. The path
 * helpers look the object up afresh at each call, so nothing is held across a relaunch. Open must
 * come first, since the others reach through app_. StoredRecord stands apart and reads a record
 * from the preference file on disk, not from the running game's objects.
 */
#include "screens/ScreenFixture.h"

#include <algorithm>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/prefs/PlayerPrefs.h"
#include "shell/GameRoot.h"
#include "shell/PageBase.h"
#include "shell/Pop.h"

void ScreenTest::Open(const Launch& launch) {
    // The old app has to be gone before the next starts: LaunchGame runs before its result is
    // assigned, so without the reset two apps would exist at once.
    app_.reset();
    app_ = LaunchGame({launch.width, launch.height, launch.dpi, launch.seed, launch.notFirstGame,
                       launch.dataDir, launch.keyboard});
}

void ScreenTest::NewGameFromHome(int mode) {
    static const char* const buttons[] = {"btnScoreModeNoScore", "btnScoreModeStandard",
                                          "btnScoreModeVegas"};
    // Mode 1 picks buttons[0] and mode 3 buttons[2]. A failed ASSERT leaves only this function, so
    // the calling test still runs on.
    ASSERT_TRUE(mode >= 1 && mode <= 3);
    TapObj("HomePage/bg/btnNewGame");
    TapObj(std::string("ModeSelectPop/bg/") + buttons[mode - 1]);
    app_->RunSeconds(4.5);
}

void ScreenTest::TapObj(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    const engine::Vec3 p = Pos(path);
    app_->Tap(p.x, p.y);
}

bool ScreenTest::Shown(const std::string& path) const {
    const engine::GameObject* o = app_->Find(path);
    return o && o->activeInHierarchy() && !o->IsPendingDestroy();
}

engine::Vec3 ScreenTest::Pos(const std::string& path) const {
    const engine::GameObject* o = app_->Find(path);
    // A missing object gives a point far off the screen instead of a null access.
    return o ? o->WorldPosition() : engine::Vec3{-9999, -9999, 0};
}

std::string ScreenTest::LabelText(const std::string& path) const {
    auto* l = app_->Get<engine::Label>(path);
    return l ? l->text() : "<no label " + path + ">";
}

std::string ScreenTest::SpriteName(const std::string& path) const {
    auto* s = app_->Get<engine::SpriteWidget>(path);
    return s ? s->spriteName() : "<no sprite " + path + ">";
}

std::string ScreenTest::Layer() const {
    return GameRoot::Instance() ? GameRoot::Instance()->CurLayer() : "";
}

std::string ScreenTest::Page() const {
    PageBase* p = PageBase::CurPage();
    return p ? p->gameObject()->name : "";
}

std::vector<std::string> ScreenTest::Pops() const {
    std::vector<std::string> names;
    for (Pop* p : Pop::PopList())
        names.push_back(p->gameObject()->name);
    return names;
}

void ScreenTest::BackAndSettle() {
    app_->Back();
    app_->RunFrames(1);
}

template <class T>
std::unique_ptr<T> StoredRecord(const std::string& dataDir, const char* key) {
    engine::PrefStore store(dataDir + "/prefs.sqlite3");
    auto plain = Security::Decrypt(store.GetString(key));
    if (!plain) return nullptr;
    return SerializerHelper::Deserialize<T>(*plain);
}

// The template's body is in this source file, so a test can link only against the record types
// instantiated here; a new type needs its own line.
template std::unique_ptr<PlayerData> StoredRecord<PlayerData>(const std::string&, const char*);
template std::unique_ptr<CommonSetting> StoredRecord<CommonSetting>(const std::string&,
                                                                    const char*);
template std::unique_ptr<GameData> StoredRecord<GameData>(const std::string&, const char*);
template std::unique_ptr<PlayOptions> StoredRecord<PlayOptions>(const std::string&, const char*);
