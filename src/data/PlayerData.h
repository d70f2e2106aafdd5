#pragma once
// Per-variant statistics: OnePair is the one-suit game, TwoPairs two suits, FourPairs four.
// Stored under "PlayerData".
#include <string>

class PlayerData {
  public:
    static constexpr const char* TypeName = "PlayerData";

    std::string userId;
    std::string Name;
    int Coins = 0;
    int BestPop = 0;
    int FourPairsPlayCounts = 0;
    int FourPairsWonCounts = 0;
    int FourPairsHighScore = 0;
    int FourPairsBestTime = 0;  // seconds; 0 means no win yet
    int TwoPairsHighScore = 0;
    int TwoPairsWinningStreak = 0;
    int TwoPairsBestTime = 0;
    int FourPairsWinningStreak = 0;
    int HighScore = 0;
    int MaxLevel = 0;
    int OnePairPlayCounts = 0;
    int OnePairWonCounts = 0;
    int OnePairHighScore = 0;
    int OnePairBestTime = 0;
    int OnePairWinningStreak = 0;
    int TwoPairsPlayCounts = 0;
    int TwoPairsWonCounts = 0;
    bool NotFirstGame = false;

    // The stored record, loaded at first use; a fresh one when none can be read.
    static PlayerData& Instance();
    // Resets the statistics; BestPop and NotFirstGame are kept.
    void Intial();
    // Writes this record to the store (not flushed).
    void Save() const;

    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("userId", s.userId);
        v("Name", s.Name);
        v("Coins", s.Coins);
        v("BestPop", s.BestPop);
        v("FourPairsPlayCounts", s.FourPairsPlayCounts);
        v("FourPairsWonCounts", s.FourPairsWonCounts);
        v("FourPairsHighScore", s.FourPairsHighScore);
        v("FourPairsBestTime", s.FourPairsBestTime);
        v("TwoPairsHighScore", s.TwoPairsHighScore);
        v("TwoPairsWinningStreak", s.TwoPairsWinningStreak);
        v("TwoPairsBestTime", s.TwoPairsBestTime);
        v("FourPairsWinningStreak", s.FourPairsWinningStreak);
        v("HighScore", s.HighScore);
        v("MaxLevel", s.MaxLevel);
        v("OnePairPlayCounts", s.OnePairPlayCounts);
        v("OnePairWonCounts", s.OnePairWonCounts);
        v("OnePairHighScore", s.OnePairHighScore);
        v("OnePairBestTime", s.OnePairBestTime);
        v("OnePairWinningStreak", s.OnePairWinningStreak);
        v("TwoPairsPlayCounts", s.TwoPairsPlayCounts);
        v("TwoPairsWonCounts", s.TwoPairsWonCounts);
        v("NotFirstGame", s.NotFirstGame);
    }
};
