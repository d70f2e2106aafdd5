// Every sprite, sound and font the game looks up by name must exist where the
// resource registry loads it. The names come from tools/asset_names.txt, the
// list the generators draw from; a file renamed or lost in assets/ fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "table/CardFace.h"

#ifndef FENNICK_ASSETS_DIR
#error "FENNICK_ASSETS_DIR must name the assets folder"
#endif

namespace fs = std::filesystem;

namespace {

// One sprite line of the list: "sprite 80x114 GameScreen/card_front" gives folder GameScreen, name
// card_front and 80 by 114, so its PNG must measure 160 by 228.
struct SpriteEntry {
    std::string folder;
    std::string name;
    int width = 0;  // design units; the PNG is twice this in pixels
    int height = 0;
};

// The parsed list. Lines that cannot be read go to errors instead of stopping the parse, so one
// test reports them while the others still check the remaining entries.
struct AssetList {
    std::vector<SpriteEntry> sprites;
    std::vector<std::string> sounds;
    std::vector<std::string> fonts;
    std::vector<int> icons;  // pixel sizes of Icons/N.png
    std::vector<std::string> errors;
};

fs::path AssetsDir() {
    return fs::path(FENNICK_ASSETS_DIR);
}

// A build may name the list itself; otherwise it is looked for in the tools folder next to the
// assets folder.
fs::path ListPath() {
#ifdef FENNICK_ASSET_LIST
    return fs::path(FENNICK_ASSET_LIST);
#else
    return AssetsDir() / ".." / "tools" / "asset_names.txt";
#endif
}

// "sprite 80x114 GameScreen/card_front", "sound deal_one", "font Fonts/Arial.ttf";
// names run to the end of the line and may contain spaces.
AssetList ReadList(const fs::path& path) {
    AssetList list;
    std::ifstream in(path);
    if (!in) {
        list.errors.push_back("cannot open " + path.string());
        return list;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Also drops the carriage return of a file with Windows line ends, which would otherwise
        // become part of the name. The cast is needed because isspace is undefined for negative
        // char values.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto where = "line " + std::to_string(number) + ": " + line;
        const auto space = line.find(' ');
        // Without a space the whole line is the kind and rest is empty, so a bare "sound" ends up
        // among the errors.
        const std::string kind = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "sound" && !rest.empty()) {
            list.sounds.push_back(rest);
        } else if (kind == "font" && !rest.empty()) {
            list.fonts.push_back(rest);
        } else if (kind == "icon" && !rest.empty() &&
                   rest.find_first_not_of("0123456789") == std::string::npos) {
            // The digit check has to come first: stoi would read "64px" as 64 and throw on plain
            // letters.
            list.icons.push_back(std::stoi(rest));
        } else if (kind == "sprite") {
            const auto gap = rest.find(' ');
            // The slash is searched for after the size, and the first one found splits folder from
            // name. In "80x114 GameScreen/card_front" the gap is at 6 and the slash at 17, so the
            // folder is the 10 characters from 7 and the name starts at 18. Later spaces stay in
            // the name.
            const auto slash = rest.find('/', gap == std::string::npos ? 0 : gap);
            SpriteEntry e;
            char x = 0;
            std::istringstream size(rest.substr(0, gap));
            if (gap == std::string::npos || slash == std::string::npos ||
                !(size >> e.width >> x >> e.height) || x != 'x' || e.width <= 0 || e.height <= 0) {
                list.errors.push_back(where);
                continue;
            }
            e.folder = rest.substr(gap + 1, slash - gap - 1);
            e.name = rest.substr(slash + 1);
            list.sprites.push_back(e);
        } else {
            list.errors.push_back(where);
        }
    }
    return list;
}

const AssetList& List() {
    // Read once, on first use, and shared by the tests.
    static const AssetList list = ReadList(ListPath());
    return list;
}

// Keys have the form "GameScreen/card_front". The set swallows repeated entries;
// NamesAreUniqueIgnoringCase is what catches those.
std::set<std::string> ListedSprites() {
    std::set<std::string> names;
    for (const auto& e : List().sprites)
        names.insert(e.folder + "/" + e.name);
    return names;
}

fs::path SpritePath(const SpriteEntry& e) {
    return AssetsDir() / "Textures" / e.folder / (e.name + ".png");
}

// The other fields count only when ok is true; a failed read leaves them at zero.
struct PngHeader {
    bool ok = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
};

// Built by shifts, so the result does not depend on the machine's byte order: 0, 0, 1, 64 gives
// 320. Widening before the shift keeps a high first byte from overflowing a signed int.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

PngHeader ReadPngHeader(const fs::path& path) {
    static const std::array<unsigned char, 8> signature{0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
    // Just enough for the fields used: 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4
    // each for width and height, then one each for bit depth and colour type. A shorter file fails
    // the read and is rejected.
    std::array<unsigned char, 26> bytes{};
    std::ifstream in(path, std::ios::binary);
    PngHeader h;
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return h;
    if (!std::equal(signature.begin(), signature.end(), bytes.begin())) return h;
    if (std::string(reinterpret_cast<const char*>(&bytes[12]), 4) != "IHDR") return h;
    h.width = BigEndian(&bytes[16]);
    h.height = BigEndian(&bytes[20]);
    h.bitDepth = bytes[24];
    h.colorType = bytes[25];
    h.ok = true;
    return h;
}

// Registry key to folder on disk; the two differ for SelectSuitsScreen and RateScreen. The tests
// use the folder side, so a sprite in a new folder needs an entry here.
const std::map<std::string, std::string> kDirectories = {
    {"GameOver", "GameOver"},
    {"GameScreen", "GameScreen"},
    {"HelpScreen", "HelpScreen"},
    {"MenuScreen", "MenuScreen"},
    {"Moregame", "Moregame"},
    {"PauseScreen", "PauseScreen"},
    {"QuitScreen", "QuitScreen"},
    {"Setting", "Setting"},
    {"Supplement", "Supplement"},
    {"TRoot", "TRoot"},
    {"SelectSuitsScreen", "SelectSuitScreen"},
    {"RateScreen", "RatePop"},
};

TEST(AssetNames, ListIsWellFormed) {
    EXPECT_TRUE(List().errors.empty())
        << "bad lines in " << ListPath()
        << ", first: " << (List().errors.empty() ? "" : List().errors.front());
    // An empty list would let the loops over sprites pass without checking anything.
    EXPECT_FALSE(List().sprites.empty());
    std::set<std::string> folders;
    for (const auto& [key, folder] : kDirectories)
        folders.insert(folder);
    for (const auto& e : List().sprites)
        EXPECT_TRUE(folders.count(e.folder))
            << e.folder << "/" << e.name << " is in no registry folder";
}

// The card view builds these names from suit and rank, and the sounds are played
// by name without a presence check, so the list itself must not lose one.
TEST(AssetNames, ListHoldsEveryNameBuiltFromAFormula) {
    const auto sprites = ListedSprites();
    std::vector<std::string> required;
    // Every face of every deck, named as the card names it.
    for (const bool fourColour : {false, true})
        for (const bool large : {false, true})
            for (const Suit suit : {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond})
                for (int n = 1; n <= 13; ++n) {
                    // Two colourings, two sizes, four suits and 13 ranks make 208 faces. Names
                    // shared between faces are required more than once, which does no harm.
                    const CardFace::Deck deck{fourColour, large};
                    required.push_back("GameScreen/" + CardFace::RankSprite(suit, n, deck));
                    required.push_back("GameScreen/" + CardFace::SuitSprite(suit, n, deck));
                }
    // Spelled-out results pin the formula itself: if CardFace and the list changed together, the
    // loop above would still pass. They also show that a heart 7 uses the plain suit sprite while
    // a spade 11 has one with its number.
    EXPECT_EQ(CardFace::RankSprite(Suit::Club, 12, {false, false}), "card_Black12");
    EXPECT_EQ(CardFace::SuitSprite(Suit::Heart, 7, {false, false}), "card_heart");
    EXPECT_EQ(CardFace::SuitSprite(Suit::Spade, 11, {true, true}), "cardL4_spade11");
    for (const char* name :
         {"Setting/bg_cardback", "Setting/bg_cardback_fennick", "TRoot/white10_10",
          "HelpScreen/help Content", "GameOver/girl_win_01", "GameOver/girl_win_02",
          "GameOver/girl_win_03", "Setting/btn_music_off", "Setting/btn_sound_off",
          "GameScreen/btn_pause", "GameScreen/btn_pause_on"})
        required.push_back(name);
    // Numbers are padded to two digits: 1 gives moregame_icon_01 and 10 gives moregame_icon_10.
    for (int i = 1; i <= 10; ++i)
        required.push_back((i < 10 ? "Moregame/moregame_icon_0" : "Moregame/moregame_icon_") +
                           std::to_string(i));
    for (const auto& name : required)
        EXPECT_TRUE(sprites.count(name)) << name << " missing from the list";

    const std::set<std::string> sounds(List().sounds.begin(), List().sounds.end());
    for (const char* name : {"background", "background_1", "deal_one", "button_click", "select",
                             "put", "move", "hint", "undo", "collect", "win", "lost"})
        EXPECT_TRUE(sounds.count(name)) << "sound " << name << " missing from the list";
}

TEST(AssetNames, EverySpriteExistsAsTwiceSizedRgbaPng) {
    for (const auto& e : List().sprites) {
        const auto path = SpritePath(e);
        const auto h = ReadPngHeader(path);
        // Skips the size checks, which would only add misleading mismatches against a header full
        // of zeros.
        if (!h.ok) {
            ADD_FAILURE() << "missing or not a PNG: " << path;
            continue;
        }
        EXPECT_EQ(h.width % 2, 0u) << path << " has an odd width";
        EXPECT_EQ(h.height % 2, 0u) << path << " has an odd height";
        EXPECT_EQ(h.width, std::uint32_t(2 * e.width)) << path;
        EXPECT_EQ(h.height, std::uint32_t(2 * e.height)) << path;
        EXPECT_EQ(h.colorType, 6) << path << " is not RGBA";
        EXPECT_EQ(h.bitDepth, 8) << path;
    }
}

// A stale file left behind by a rename would load under a name nobody asks for.
TEST(AssetNames, NoUnlistedTexture) {
    const auto listed = ListedSprites();
    const auto root = AssetsDir() / "Textures";
    // Must stop the test here, as the directory iterator throws when the folder is missing.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const auto rel = fs::relative(entry.path(), root);
        // The top folder under Textures. For a file lying directly in Textures this is the file's
        // own name, so the lookup below fails and reports it.
        const auto folder = rel.begin()->string();
        EXPECT_EQ(entry.path().extension(), ".png") << rel;
        EXPECT_TRUE(listed.count(folder + "/" + entry.path().stem().string()))
            << rel << " is not in the list";
    }
}

// Case-insensitive file systems would merge two names that differ only in case.
TEST(AssetNames, NamesAreUniqueIgnoringCase) {
    std::set<std::string> seen;
    for (const auto& e : List().sprites) {
        // The folder is part of the key, so equal names in different folders do not clash, while
        // "TRoot/White" and "TRoot/white" both become "troot/white".
        std::string key = e.folder + "/" + e.name;
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(seen.insert(key).second)
            << e.folder << "/" << e.name << " clashes with another sprite";
    }
}

TEST(AssetNames, EverySoundAndFontExists) {
    for (const auto& name : List().sounds) {
        const auto base = AssetsDir() / "Sounds" / name;
        // The extension is appended to the string because replace_extension would cut a name that
        // contains a dot.
        const bool found = fs::is_regular_file(base.string() + ".ogg") ||
                           fs::is_regular_file(base.string() + ".wav");
        EXPECT_TRUE(found) << "no Sounds/" << name << ".ogg or .wav";
        if (fs::is_regular_file(base.string() + ".ogg")) {
            std::ifstream in(base.string() + ".ogg", std::ios::binary);
            // Starts as four zero bytes, so a file too short to fill it fails the comparison too.
            std::string magic(4, '\0');
            in.read(magic.data(), 4);
            EXPECT_EQ(magic, "OggS") << name;
        }
    }
    for (const auto& font : List().fonts) {
        const auto path = AssetsDir() / font;
        // The order matters: file_size throws for a missing file, and the first test keeps it from
        // being called. The size limit turns away empty or stub files.
        EXPECT_TRUE(fs::is_regular_file(path) && fs::file_size(path) > 1000) << path;
    }
}

// The desktop menu takes each size as it is (no scaling), so a wrong size shows blurred or
// cut; the window and the menu both want the alpha channel for the rounded corners.
TEST(AssetNames, EveryIconIsASquareRgbaPngOfItsSize) {
    EXPECT_FALSE(List().icons.empty());
    for (const int size : List().icons) {
        const auto path = AssetsDir() / "Icons" / (std::to_string(size) + ".png");
        const auto h = ReadPngHeader(path);
        // Ends the test at the first unreadable icon, where the sprite test carries on with the
        // next entry.
        ASSERT_TRUE(h.ok) << "missing or not a PNG: " << path;
        EXPECT_EQ(h.width, std::uint32_t(size)) << path;
        EXPECT_EQ(h.height, std::uint32_t(size)) << path;
        EXPECT_EQ(h.colorType, 6) << path << " is not RGBA";
    }
}

TEST(AssetNames, PngHeaderReaderRejectsWhatIsNotAPng) {
    const auto dir = fs::temp_directory_path() / "fennick_asset_test";
    fs::create_directories(dir);
    const auto bad = dir / "bad.png";
    // The text is 37 bytes, more than the 26 the reader wants, so it is the signature check that
    // rejects it. The temporary stream closes at the end of the statement, which puts the bytes on
    // disk before they are read back.
    std::ofstream(bad, std::ios::binary) << "GIF89a not a png at all, just padding";
    EXPECT_FALSE(ReadPngHeader(bad).ok);
    EXPECT_FALSE(ReadPngHeader(dir / "absent.png").ok);
    fs::remove_all(dir);
}

}  // namespace
