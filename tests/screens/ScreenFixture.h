#pragma once
// The app at its home page (a second launch, sound effects on), reached and driven through
// taps on the widgets the player sees.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "table/TableFixture.h"

class ScreenTest : public TableTest {
  protected:
    // Like TableTest::Open, but the home page is left as the launch shows it.
    void Open(const Launch& launch);
    void Open() { Open(Launch{}); }
    // A new game of `mode` (1-3) chosen on the home page, its opening deal waited out.
    void NewGameFromHome(int mode);

    // Taps the centre of the object at `path` below the UI root; fails when it is missing
    // or hidden.
    void TapObj(const std::string& path);
    // The object exists, is not being destroyed and is active with all its parents.
    bool Shown(const std::string& path) const;
    engine::Vec3 Pos(const std::string& path) const;
    std::string LabelText(const std::string& path) const;
    std::string SpriteName(const std::string& path) const;

    std::string Layer() const;
    std::string Page() const;
    std::vector<std::string> Pops() const;
    // Back key, then one frame more, so a pop-up that acts a frame later has acted.
    void BackAndSettle();
};

// A stored record as the next launch would read it.
template <class T>
std::unique_ptr<T> StoredRecord(const std::string& dataDir, const char* key);

using Names = std::vector<std::string>;
