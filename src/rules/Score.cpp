// Score, move counter, clock and the variant's best score, mirrored into the saved game.
#include <string>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Math.h"
#include "table/GamePage.h"

namespace {

std::string TwoDigits(int v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

void GamePage::ChangeScore(int delta) {
    // Nothing here stops the total at zero, so stock deals and undos can take it negative. The
    // copy in GameData must stay in step, because IntialGame reloads the score from there.
    score = engine::SaturatingAdd(score, delta);
    GameData::Instance().score = score;
    ShowScore();
}

void GamePage::AddMoveCount() {
    GameData::Instance().steps = engine::SaturatingAdd(GameData::Instance().steps, 1);
    ShowSteps();
}

void GamePage::ShowScore() {
    if (scoreValueNumber) scoreValueNumber->SetText(std::to_string(score));
}

void GamePage::ShowSteps() {
    if (stepCountsNumber) stepCountsNumber->SetText(std::to_string(GameData::Instance().steps));
}

void GamePage::ShowHighScore() {
    const PlayerData& player = PlayerData::Instance();
    int best = 0;
    // A playMode other than 1 to 3 leaves best at 0, and that 0 is shown.
    switch (GameData::Instance().playMode) {
        case 1:
            best = player.OnePairHighScore;
            break;
        case 2:
            best = player.TwoPairsHighScore;
            break;
        case 3:
            best = player.FourPairsHighScore;
            break;
        default:
            break;
    }
    if (highScoreValueNumber) highScoreValueNumber->SetText(std::to_string(best));
}

void GamePage::AdvanceClock(double dt) {
    clockTime += dt;
    CaculateTime(clockTime);
    GameData& data = GameData::Instance();
    // Read back only after CaculateTime has set the label, so the saved text belongs to this tick.
    // Without a label the same text is formatted directly.
    data.playTimeShow = clockValueNumber ? clockValueNumber->text() : ClockText(clockTime);
    data.playTotalTime = engine::SaturatingInt(clockTime);
}

// Takes whole hours, then whole minutes, off the total and drops the fraction: 3725.9 gives h = 1
// with 125.9 left, m = 2 with 5.9 left, then s = 5, so "01:02:05".
std::string GamePage::ClockText(double totalTime) {
    double rest = totalTime;
    int h = 0;
    if (rest >= 3600) {
        h = static_cast<int>(rest / 3600);
        rest -= 3600.0 * h;
    }
    int m = 0;
    if (rest >= 60) {
        m = static_cast<int>(rest / 60);
        rest -= 60.0 * m;
    }
    const int s = static_cast<int>(rest);
    // From 100 hours on, the hours stay at "99" while minutes and seconds keep running.
    const std::string hours = h >= 100 ? "99" : TwoDigits(h);
    return hours + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

void GamePage::CaculateTime(double totalTime) {
    if (clockValueNumber) clockValueNumber->SetText(ClockText(totalTime));
}
