#pragma once
// The game's log. Every line starts with "#### "; arguments, when given, fill the numbered
// placeholders of the message ("{0}", "{1:00}"). Lines go to the engine log, or to the
// on-screen console while it is enabled.
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "device/TextFormat.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

enum class DebugLevel { Debug = 0, Warn = 1, Error = 2 };

struct MessageBody {
    std::string Content;
    DebugLevel level = DebugLevel::Debug;
};

class Debugger : public engine::Component {
  public:
    // Debug lines reach the engine's debug log, which only development runs print.
    template <class... Args>
    static void Debug(const std::string& message, const Args&... args) {
        Write(DebugLevel::Debug, Compose(message, args...));
    }
    template <class... Args>
    static void Warn(const std::string& message, const Args&... args) {
        Write(DebugLevel::Warn, Compose(message, args...));
    }
    template <class... Args>
    static void Error(const std::string& message, const Args&... args) {
        Write(DebugLevel::Error, Compose(message, args...));
    }

    static void SetColor(DebugLevel level, engine::Color color);
    static engine::Color GetColor(DebugLevel level);
    // Creates the console once and keeps it; Disable destroys it.
    static void EnableScreenOutput();
    static void DisableScreenOutput();
    // The console while it exists, else null.
    static Debugger* instance() { return _instance; }

    struct Line {
        std::string text;
        engine::Color color;
    };
    // The lines shown so far, oldest first (at most kMaxLines).
    const std::deque<Line>& lines() const { return lines_; }
    static constexpr std::size_t kMaxLines = 100;

    void Awake() override;
    void Update() override;
    double SecondsUntilUpdateDue() const override;
    void OnDestroy() override;

  private:
    template <class... Args>
    static std::string Compose(const std::string& message, const Args&... args) {
        if constexpr (sizeof...(Args) == 0)
            return "#### " + message;
        else
            return "#### " + TextFormat::Of(message, args...);
    }
    static void Write(DebugLevel level, const std::string& text);

    static inline Debugger* _instance = nullptr;
    static std::array<engine::Color, 3> colors_;
    std::deque<MessageBody> queue_;
    std::deque<Line> lines_;
};
