#pragma once
// The resource registry: every sprite by directory key and name, every sound, the font and
// the object templates, loaded at first use and kept for the engine's life. Callers borrow.
#include <functional>
#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

using Sprite = const engine::SpriteAsset*;
using AudioClip = const engine::AudioClip*;

enum class Language { English, Chinese };

class Res {
  public:
    using SpriteTable = std::map<std::string, Sprite>;

    // Directory key -> folder under assets ("SelectSuitsScreen" and "RateScreen" differ).
    static const std::map<std::string, std::string>& DirectoryFolders();
    static const std::map<std::string, const SpriteTable*>& Textures();
    static const std::map<std::string, AudioClip>& AudioClips();
    static engine::Font* Arial();
    static std::map<std::string, std::map<std::string, std::string>>& Words();
    static Language& CurrentLanguage();

    // Sets the language (always English in this game).
    static void Intial();
    static Sprite SpriteGet(const std::string& directoryName, const std::string& name,
                            bool isCurrentUICulture = false);
    static std::string SpriteCultureSuffixGet();
    static std::string WordsGet(const std::string& fileName, const std::string& name,
                                bool isCurrentUICulture = false);
    static std::string WordsCultureSuffixGet();

    // Object templates, by name ("PokerCard", and the two below).
    static constexpr const char* SpriteTemplate = "UISprite";
    static constexpr const char* LabelTemplate = "UILabel";
    static void RegisterTemplate(const std::string& name,
                                 std::function<engine::GameObject*(engine::GameObject*)> factory);
    // A copy of the template under `parent`; null (logged) when unknown.
    static engine::GameObject* Instantiate(const std::string& name, engine::GameObject* parent);
};
