#pragma once
// Sound switches, launch and rating counters and the legacy-import flag. Stored under
// "CommonSetting".

class CommonSetting {
  public:
    static constexpr const char* TypeName = "CommonSetting";

    // A stored record without an element keeps the constructor's value (off, 0), not the
    // fresh-record default.
    bool IsMusic = false;
    bool IsSound = false;
    bool IsWaSound = false;
    bool IsParticle = false;
    int LaunchCount = 0;  // 0: the next start is the first
    int WinCount = 0;     // wins since the last rating offer
    bool IsRated = false;
    bool IsRateScreenShow = false;
    bool IsShowFacebookTip = false;
    bool IsFacebookLogined = false;
    bool NotNeedRestoreFromOldVersion = false;
    // New games deal a deal the solver proved winnable (the variant chooser's switch).
    bool WinnableDeal = false;

    // The stored record, loaded at first use; a fresh one when none can be read.
    static CommonSetting& Instance();
    // Fresh-record values; WinCount, IsShowFacebookTip and NotNeedRestoreFromOldVersion are
    // kept.
    void Intial();
    // Writes this record to the store (not flushed).
    void Save() const;

    template <class Self, class V>
    static void Members(Self& s, V&& v) {
        v("IsMusic", s.IsMusic);
        v("IsSound", s.IsSound);
        v("IsWaSound", s.IsWaSound);
        v("IsParticle", s.IsParticle);
        v("LaunchCount", s.LaunchCount);
        v("WinCount", s.WinCount);
        v("IsRated", s.IsRated);
        v("IsRateScreenShow", s.IsRateScreenShow);
        v("IsShowFacebookTip", s.IsShowFacebookTip);
        v("IsFacebookLogined", s.IsFacebookLogined);
        v("NotNeedRestoreFromOldVersion", s.NotNeedRestoreFromOldVersion);
        v("WinnableDeal", s.WinnableDeal);
    }
};
