/*
 * Reads the two text files behind texture packing and turns an index into sprite data. PackConfig
 * parses the packing instructions and widens its patterns against a texture folder.
 * PackIndex::Load builds sheets_ and entries_ line by line, and order matters: a sprite must come
 * after its sheet, a band after its picture, a scaled copy after its entry. Apply then copies an
 * entry into a SpriteAsset, which keeps a bare pointer to a sheet, so the index must outlive the
 * sprites it has filled.
 */
#include "engine/resources/PackIndex.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Neighbouring tabs give an empty field, so positions stay fixed: "a", tab, tab, "b" makes three
// fields. An empty line gives one empty field, so f[0] exists for every caller.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from <= line.size()) {
        const std::size_t tab = std::min(line.find('\t', from), line.size());
        out.emplace_back(line, from, tab - from);
        from = tab + 1;
    }
    // A line ending in a tab has no empty last field (as reading with getline gives).
    if (!line.empty() && line.back() == '\t') out.pop_back();
    return out;
}

// Succeeds only when each field is a whole number of zero or more with nothing after it, so "12px"
// and "-1" are refused. Numbers read before the failing one have already been stored, so callers
// use the targets only on true.
bool Ints(const std::vector<std::string>& f, std::size_t from, std::initializer_list<int*> out) {
    if (f.size() < from + out.size()) return false;
    std::size_t i = from;
    for (int* v : out) {
        const std::string& s = f[i++];
        auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
        if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || *v < 0) return false;
    }
    return true;
}

}  // namespace

// Adds to the lists without clearing them, and on false the entries from earlier lines remain.
bool PackConfig::Read(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Spaces at the end must go first, because the tiles and scaled verbs find their last
        // value by the last space in the line.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(n) + ": " + what;
            return false;
        };
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "sheet") {
            Sheet s;
            if (!(words >> s.name >> s.width) || s.width < 64) return fail("sheet NAME WIDTH");
            sheets.push_back(s);
        } else if (verb == "tiles") {
            const auto last = line.rfind(' ');
            // The name runs from after "tiles " to the last space, so it may hold spaces itself:
            // "tiles Menu/Big Picture 256" gives "Menu/Big Picture" and 256 rows.
            const std::string name = line.substr(6, last > 6 ? last - 6 : 0);
            int rows = 0;
            const char* end = line.data() + line.size();
            auto r = std::from_chars(line.data() + last + 1, end, rows);
            if (r.ptr != end || rows < 16 || name.find('/') == std::string::npos)
                return fail("tiles Folder/name ROWS");
            tiles.emplace_back(name, rows);
        } else if (verb == "scaled") {
            const auto last = line.rfind(' ');
            const std::string name = line.substr(7, last > 7 ? last - 7 : 0);
            Scaled sc;
            sc.sprite = name;
            char x = 0;
            std::istringstream size(line.substr(last + 1));
            // "320x200" is read as a number, one character and a number; the character must be a
            // small x and both sizes at least 1.
            if (!(size >> sc.width >> x >> sc.height) || x != 'x' || sc.width < 1 ||
                sc.height < 1 || name.find('/') == std::string::npos)
                return fail("scaled Folder/name WxH");
            scaled.push_back(sc);
        } else if (line.find('/') != std::string::npos && !sheets.empty()) {
            // A line with a slash and no known verb is a pattern for the sheet named last. The
            // whole line is kept, so patterns may hold spaces.
            sheets.back().patterns.push_back(line);
        } else {
            return fail("not understood: " + line);
        }
    }
    return true;
}

std::vector<std::string> PackConfig::Expand(const std::string& texturesDir,
                                            const std::string& pattern) {
    const auto slash = pattern.find('/');
    const std::string folder = pattern.substr(0, slash), name = pattern.substr(slash + 1);
    // Without a star at the end the pattern is returned as it stands, and the disk is not asked
    // whether such a file exists.
    if (name.empty() || name.back() != '*') return {pattern};
    const std::string prefix = name.substr(0, name.size() - 1);
    std::vector<std::string> out;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(texturesDir) / folder, ec))
        if (f.path().extension() == ".png" && f.path().stem().string().rfind(prefix, 0) == 0)
            out.push_back(folder + "/" + f.path().stem().string());
    // Directory order is unspecified; sorting makes the result the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

void PackIndex::Load(const std::string& folder) {
    std::ifstream in(std::filesystem::path(folder) / kFile);
    if (!in) return;
    std::string line;
    // The picture that following tile lines belong to. It points into entries_, whose nodes stay
    // in place as the map grows.
    Entry* picture = nullptr;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line);
        const std::string path =
            (std::filesystem::path(folder) / (f.size() > 1 ? f[1] : "")).string();
        // Stays false for an unknown record or a wrong number of fields, so these reach the log
        // below too.
        bool ok = false;
        int opaque = 0;
        if (f[0] == "sheet" && f.size() == 4) {
            auto sheet = std::make_unique<TextureSheet>();
            sheet->path = path;
            ok = Ints(f, 2, {&sheet->width, &sheet->height});
            if (ok) sheets_[f[1]] = std::move(sheet);
            picture = nullptr;
        } else if (f[0] == "sprite" && (f.size() == 10 || f.size() == 12)) {
            Entry e;
            auto sheet = sheets_.find(f[2]);
            // The sheet must be known already and the box must lie inside it. With a sheet 1024
            // wide, a box 100 wide may start at 924 at most.
            ok = sheet != sheets_.end() &&
                 Ints(f, 3, {&e.sheetX, &e.sheetY, &e.boxX, &e.boxY, &e.boxW, &e.boxH, &opaque}) &&
                 (f.size() == 10 || Ints(f, 10, {&e.width, &e.height})) &&
                 e.sheetX + e.boxW <= sheet->second->width &&
                 e.sheetY + e.boxH <= sheet->second->height;
            if (ok) {
                e.sheet = sheet->second.get();
                e.opaque = opaque != 0;
                entries_[f[1]] = std::move(e);
            }
            picture = nullptr;
        } else if (f[0] == "picture" && (f.size() == 7 || f.size() == 9)) {
            Entry e;
            ok = Ints(f, 2, {&e.boxX, &e.boxY, &e.boxW, &e.boxH, &opaque}) &&
                 (f.size() == 7 || Ints(f, 7, {&e.width, &e.height}));
            e.opaque = opaque != 0;
            // After a bad picture line this is null, so its bands are refused as well and do not
            // join another picture.
            picture = ok ? &(entries_[f[1]] = std::move(e)) : nullptr;
        } else if (f[0] == "tile" && f.size() == 5 && picture) {
            SpriteTile t;
            t.path = path;
            // Bands must join without gap or overlap: after one at row 256 with height 256 the
            // next must start at 512. Once a band is refused, those below it fail this test too,
            // and Apply sees the picture as incomplete.
            const int next =
                picture->tiles.empty() ? 0 : picture->tiles.back().y + picture->tiles.back().height;
            ok = Ints(f, 2, {&t.y, &t.height, &t.above}) && t.y == next && t.height > 0;
            if (ok) picture->tiles.push_back(std::move(t));
        } else if (f[0] == "scaled" && (f.size() == 5 || f.size() == 6)) {
            SpriteCopy c;
            c.path = (std::filesystem::path(folder) / f[2]).string();
            auto e = entries_.find(f[1]);
            // Five fields leave the band at -1, a copy of the whole box; a sixth names the band.
            ok = e != entries_.end() && Ints(f, 3, {&c.width, &c.height}) && c.width > 0 &&
                 c.height > 0 && (f.size() == 5 || Ints(f, 5, {&c.band}));
            if (ok) e->second.scaled.push_back(std::move(c));
        }
        if (!ok)
            Log::Error("packed texture index, line " + std::to_string(n) + ": cannot read \"" +
                       line + "\"");
    }
}

bool PackIndex::Lists(const std::string& folder) const {
    // The slash keeps "Menu" from matching "MenuScreen/...". Names with one prefix lie together in
    // the sorted map, so lower_bound finds the first of them, and its width above 0 tells that
    // sizes were given.
    const std::string prefix = folder + "/";
    auto it = entries_.lower_bound(prefix);
    return it != entries_.end() && it->first.rfind(prefix, 0) == 0 && it->second.width > 0;
}

const PackIndex::Entry* PackIndex::Find(const std::string& sprite) const {
    auto it = entries_.find(sprite);
    return it == entries_.end() ? nullptr : &it->second;
}

void PackIndex::Apply(const std::string& folderName, SpriteAsset& sprite) const {
    const Entry* e = Find(folderName);
    if (!e) return;
    // Checks the entry against the size the caller has already put in the sprite, so a picture
    // changed since packing is noticed.
    const bool fits =
        e->boxX + e->boxW <= sprite.pixelWidth && e->boxY + e->boxH <= sprite.pixelHeight;
    // A picture in bands is whole when its last band ends on the last row: bands at 0 and 512, the
    // second 488 high, suit a picture of 1000 rows.
    const bool whole =
        e->sheet ||
        (!e->tiles.empty() && e->tiles.back().y + e->tiles.back().height == sprite.pixelHeight);
    if (!fits || !whole) {
        Log::Error(
            "packed texture index: " + folderName +
            " does not fit its sprite; it is drawn from its own file (run tools/pack_textures)");
        // Nothing in the sprite has been changed yet, so it keeps its own path and is not marked
        // as measured.
        return;
    }
    sprite.sheet = e->sheet;
    sprite.sheetX = e->sheetX;
    sprite.sheetY = e->sheetY;
    sprite.tiles = e->tiles;
    sprite.boxX = e->boxX;
    sprite.boxY = e->boxY;
    sprite.boxW = e->boxW;
    sprite.boxH = e->boxH;
    sprite.opaque = e->opaque;
    sprite.measured = true;
    sprite.scaled = e->scaled;
}

}  // namespace engine
