/*
 * Finds sprites, sounds, words, the font and object templates by name. The lookups go through
 * State(), which loads everything at its first use and is dropped at engine shutdown, so no
 * separate loading call is needed. Sprite and word lookups add a language suffix on request, and a
 * miss gives a null sprite or an empty string.
 */
#include "shell/Res.h"

#include <memory>

#include "device/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/ui/Widget.h"

namespace {

// The textures are pointers to tables owned by the engine's store, not copies, so this state must
// not outlive the engine.
struct ResState {
    std::map<std::string, const Res::SpriteTable*> textures;
    std::map<std::string, AudioClip> clips;
    engine::Font* arial = nullptr;
    std::map<std::string, std::map<std::string, std::string>> words;
    Language language = Language::English;
};

// Held by pointer so that shutdown can destroy the state and a later use can build a new one.
std::unique_ptr<ResState>& Slot() {
    static std::unique_ptr<ResState> state;
    return state;
}

engine::GameObject* MakeSprite(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("UISprite", parent);
    go->AddComponent<engine::SpriteWidget>();
    return go;
}

engine::GameObject* MakeLabel(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("UILabel", parent);
    auto* l = go->AddComponent<engine::Label>();
    l->font = Res::Arial();
    return go;
}

// The registry's static defaults: everything is loaded at the first use.
ResState& State() {
    auto& s = Slot();
    if (s) return *s;
    // The slot is filled before the loading starts, so a nested call to State() gets this object
    // and does not load again.
    s = std::make_unique<ResState>();
    engine::Engine* e = engine::Engine::Current();
    if (!e) return *s;
    e->AtShutdown([] { Slot().reset(); });
    auto& store = e->resources();
    for (const auto& [key, folder] : Res::DirectoryFolders())
        s->textures[key] = &store.Sprites(folder);
    for (const auto& [name, clip] : store.Clips("Sounds"))
        s->clips[name] = clip;
    s->arial = store.LoadFont("Fonts/Arial.ttf");
    store.RegisterTemplate(Res::SpriteTemplate, MakeSprite);
    store.RegisterTemplate(Res::LabelTemplate, MakeLabel);
    return *s;
}

}  // namespace

const std::map<std::string, std::string>& Res::DirectoryFolders() {
    // Callers use the key, which can differ from the folder's name: "RateScreen" reads from
    // Textures/RatePop and "SelectSuitsScreen" from Textures/SelectSuitScreen.
    static const std::map<std::string, std::string> folders{
        {"GameOver", "Textures/GameOver"},
        {"GameScreen", "Textures/GameScreen"},
        {"HelpScreen", "Textures/HelpScreen"},
        {"MenuScreen", "Textures/MenuScreen"},
        {"Moregame", "Textures/Moregame"},
        {"PauseScreen", "Textures/PauseScreen"},
        {"QuitScreen", "Textures/QuitScreen"},
        {"Setting", "Textures/Setting"},
        {"Supplement", "Textures/Supplement"},
        {"TRoot", "Textures/TRoot"},
        {"SelectSuitsScreen", "Textures/SelectSuitScreen"},
        {"RateScreen", "Textures/RatePop"},
    };
    return folders;
}

const std::map<std::string, const Res::SpriteTable*>& Res::Textures() {
    return State().textures;
}
const std::map<std::string, AudioClip>& Res::AudioClips() {
    return State().clips;
}
engine::Font* Res::Arial() {
    return State().arial;
}
// Returned for writing: State() loads no words, so WordsGet gives "" until tables are put in here.
// The outer key is the file name with its suffix, such as "Menu_en".
std::map<std::string, std::map<std::string, std::string>>& Res::Words() {
    return State().words;
}
Language& Res::CurrentLanguage() {
    return State().language;
}

// Setting the language goes through State(), so this call also loads the resources if nothing has
// used them yet.
void Res::Intial() {
    // The device language is read and then set aside: the game always runs in English.
    CurrentLanguage() = Language::English;
}

// English sprites carry no suffix, whereas word files have one for either language.
std::string Res::SpriteCultureSuffixGet() {
    return CurrentLanguage() == Language::Chinese ? "_chn" : "";
}

std::string Res::WordsCultureSuffixGet() {
    return CurrentLanguage() == Language::Chinese ? "_ch" : "_en";
}

// With the culture flag and Chinese set, "title" is looked up as "title_chn". There is no second
// try under the plain name: a missing key gives null, as do an empty name and an unknown
// directory.
Sprite Res::SpriteGet(const std::string& directoryName, const std::string& name,
                      bool isCurrentUICulture) {
    if (directoryName.empty() || name.empty()) return nullptr;
    const std::string key = isCurrentUICulture ? name + SpriteCultureSuffixGet() : name;
    const auto& textures = Textures();
    auto dir = textures.find(directoryName);
    if (dir == textures.end()) return nullptr;
    auto it = dir->second->find(key);
    return it == dir->second->end() ? nullptr : it->second;
}

std::string Res::WordsGet(const std::string& fileName, const std::string& name,
                          bool isCurrentUICulture) {
    if (fileName.empty() || name.empty()) return "";
    // Without the flag the English file is read, whatever the current language.
    const std::string file = fileName + (isCurrentUICulture ? WordsCultureSuffixGet() : "_en");
    auto& words = Words();
    auto f = words.find(file);
    if (f == words.end()) return "";
    auto w = f->second.find(name);
    return w == f->second.end() ? "" : w->second;
}

void Res::RegisterTemplate(const std::string& name,
                           std::function<engine::GameObject*(engine::GameObject*)> factory) {
    // Loads the built-in templates first, so that they are not registered after the caller's own.
    State();
    if (auto* e = engine::Engine::Current())
        e->resources().RegisterTemplate(name, std::move(factory));
}

engine::GameObject* Res::Instantiate(const std::string& name, engine::GameObject* parent) {
    State();
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    // Checked first, so that an unknown name is logged and gives null. The State() call above has
    // already registered the sprite and label templates.
    if (!e->resources().HasTemplate(name)) {
        Debugger::Error("no object template named {0}", name);
        return nullptr;
    }
    return e->resources().Instantiate(name, parent);
}
