// Tables: plain readers for weapons.txt, land.txt and the manifest.
#include "Tables.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Turns text tables into lists of rows and names. ReadFile loads the file in binary, so carriage
// returns survive and the line code has to deal with them. BlockLines cuts the lines out of a
// named block and SplitTabs cuts a line into cells; ReadWeaponRows and LandLayers build on both,
// while ReadManifest splits the whole file itself. ReadWeaponRows and ReadManifest append to the
// caller's list, whereas BlockLines empties it first.
bool ReadFile(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    text.clear();
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return true;
}

bool BlockLines(const std::string& text, const std::string& name, std::vector<std::string>& lines) {
    lines.clear();
    // This is a plain text search: the first occurrence of the name counts, even inside a longer
    // word.
    size_t at = text.find(name);
    if (at == std::string::npos) return false;
    size_t open = text.find('{', at + name.size());
    if (open == std::string::npos) return false;
    size_t close = text.find('}', open + 1);
    if (close == std::string::npos) return false;
    std::string body = text.substr(open + 1, close - open - 1);
    // Blanks are skipped before the first line alone. Later lines keep a leading tab, which stands
    // for an empty first cell.
    size_t i = 0;
    while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == '\r' || body[i] == '\n')) ++i;
    while (i < body.size()) {
        size_t j = i;
        while (j < body.size() && body[j] != '\r' && body[j] != '\n') ++j;
        if (j > i) lines.push_back(body.substr(i, j - i));
        i = j;
        while (i < body.size() && (body[i] == '\r' || body[i] == '\n')) ++i;
    }
    return true;
}

// Empty cells in the middle are kept, but a tab at the end adds none: "a", tab, tab, "b" gives
// three cells, "a", tab gives one. Rows can thus be shorter than their header.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> f;
    if (line.empty()) return f;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find('\t', i);
        if (j == std::string::npos) j = line.size();
        f.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return f;
}

bool ReadWeaponRows(const std::string& text, std::vector<WeaponRow>& rows) {
    size_t start = 0;
    std::vector<std::string> lines;
    size_t pe = text.find("ParticleEffectTable");
    // Searching from the end of the particle block keeps an earlier mention of WeaponTable from
    // being matched.
    if (pe != std::string::npos) start = text.find('}', pe);
    if (start == std::string::npos) return false;
    if (!BlockLines(text.substr(start), "WeaponTable", lines) || lines.empty()) return false;
    std::vector<std::string> header = SplitTabs(lines[0]);
    // Columns are found by header name, so their order in the file is free.
    auto col = [&](const char* key) {
        auto it = std::find(header.begin(), header.end(), key);
        return it == header.end() ? -1 : int(it - header.begin());
    };
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = SplitTabs(lines[i]);
        auto get = [&](const char* key) {
            int c = col(key);
            // An unknown column or a short row reads as an empty string.
            return c >= 0 && c < int(f.size()) ? f[size_t(c)] : std::string();
        };
        WeaponRow r;
        r.name = get("name");
        r.type = get("type");
        r.bitmap = get("bitmap");
        r.expBitmap = get("expBitmap");
        r.rayMask = get("rayMask");
        r.rayColor = get("rayColor");
        r.flareBmp = get("flareBmp");
        r.soundFire = get("soundFire");
        r.soundHit = get("soundHit");
        std::string e = get("extType");
        // Fractions are cut off, so "2.7" gives 2.
        r.extType = e.empty() ? 0 : int(std::atof(e.c_str()));
        rows.push_back(r);
    }
    return true;
}

std::vector<std::string> LandLayers(const std::string& text, const std::vector<std::string>& tables) {
    std::vector<std::string> names;
    for (const std::string& t : tables) {
        std::vector<std::string> lines;
        // A table that is not in the text is skipped without an error.
        if (!BlockLines(text, t, lines)) continue;
        for (const std::string& l : lines) {
            std::vector<std::string> f = SplitTabs(l);
            if (f.empty() || f[0] == "weather") continue;
            if (std::find(names.begin(), names.end(), f[0]) == names.end()) names.push_back(f[0]);
        }
    }
    return names;
}

bool ReadManifest(const std::string& path, std::vector<ManifestEntry>& entries) {
    std::string text;
    if (!ReadFile(path, text)) return false;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find('\n', i);
        if (j == std::string::npos) j = text.size();
        std::string line = text.substr(i, j - i);
        // A carriage return left here would end up in the last cell, and main's comparison with
        // "music" would fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        i = j + 1;
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitTabs(line);
        // Lines with fewer than two cells are dropped silently.
        if (f.size() >= 2) entries.push_back({f[0], f[1]});
    }
    return true;
}
