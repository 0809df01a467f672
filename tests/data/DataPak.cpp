// DataPak: shared readers of the data tests.
#include "DataPak.h"

#include "engine/core/StringArray.h"
#include "engine/core/TextTable.h"

#include <cctype>
#include <cstdio>

// Gives the data tests one shared, opened data.pak and turns its text tables into strings, lines
// and rows. Entry bytes come from Read, which Text converts to a string; TableLines then cuts out
// a named block, Fields splits a line at its TABs, and WeaponRows joins both into maps keyed by
// column. Problems come back as false or as an empty result, so callers must check before relying
// on the content.
DataPak& DataPak::Get() {
    static DataPak pak;
    return pak;
}

DataPak::DataPak() {
    std::string path = std::string(KABOLTER_BIN_DIR) + "/data.pak";
    m_ok = m_pak.Open(path.c_str()) == 1;
}

bool DataPak::Has(const std::string& name) const {
    return m_ok && m_pak.FindEntry(name.c_str(), nullptr, nullptr, nullptr) == 1;
}

// A missing name, an entry of size 0 and a failed read all give an empty vector; Has tells whether
// the name exists.
std::vector<uint8_t> DataPak::Read(const std::string& name) {
    uint32_t offset = 0, size = 0;
    std::vector<uint8_t> data;
    if (!m_ok || m_pak.FindEntry(name.c_str(), &offset, &size, nullptr) != 1) return data;
    data.resize(size);
    if (size && !m_pak.ReadAt(offset, data.data(), size)) data.clear();
    return data;
}

std::string DataPak::Text(const std::string& name) {
    std::vector<uint8_t> d = Read(name);
    return std::string(d.begin(), d.end());
}

std::vector<std::string> DataPak::Names() const {
    std::vector<std::string> names;
    for (int i = 0; m_ok && i < m_pak.EntryCount(); ++i) names.push_back(m_pak.Entry(i).name.c_str());
    return names;
}

std::vector<ManifestLine> ReadManifest() {
    std::vector<ManifestLine> out;
    std::string path = std::string(KABOLTER_SOURCE_DIR) + "/tools/makedata/manifest.txt";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::string l(line);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        if (l.empty() || l[0] == '#') continue;
        std::vector<std::string> f2 = Fields(l);
        // A line needs two fields to count; further fields are ignored.
        if (f2.size() >= 2) out.push_back({f2[0], f2[1]});
    }
    std::fclose(f);
    return out;
}

// The game's own block rules (engine/core/TextTable): the first occurrence of the name, "{" after it, the first
// "}" ends it; lines taken with CopyLine until one is empty.
bool TableLines(const std::string& text, const std::string& name, std::vector<std::string>& lines, size_t from) {
    // Cleared before any return, so a false result never leaves lines from an earlier call.
    lines.clear();
    if (from > text.size()) return false;
    // FindBlock hands back non-const pointers into a terminated text, so it gets a private copy
    // with a 0 added; body and end are valid only while buf lives.
    std::vector<char> buf(text.begin() + long(from), text.end());
    buf.push_back(0);
    char* body = nullptr;
    char* end = nullptr;
    if (FindBlock(buf.data(), name.c_str(), &body, &end) != 0) return false;
    const char* p = body;
    SkipBlanks(&p);
    SkipLineEnds(&p);
    char line[1025];
    for (;;) {
        int n = CopyLine(p, line, 1024);
        if (n < 1) break;
        lines.push_back(line);
        p += n;
        SkipLineEnds(&p);
    }
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    StringArray parts;
    SplitString(line.c_str(), "\t", &parts);
    std::vector<std::string> f;
    for (int i = 0; i < parts.Count(); ++i) f.push_back(parts[i].c_str());
    return f;
}

std::vector<std::map<std::string, std::string>> WeaponRows(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    size_t from = text.find("ParticleEffectTable");
    // The search starts behind the particle table, so a mention of the weapon table's name inside
    // it is not taken for the table. Without a particle table it starts at 0; if that table has no
    // closing brace, no rows are returned.
    from = from == std::string::npos ? 0 : text.find('}', from);
    std::vector<std::string> lines;
    if (from == std::string::npos || !TableLines(text, "WeaponTable", lines, from) || lines.empty()) return rows;
    std::vector<std::string> header = Fields(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Fields(lines[i]);
        std::map<std::string, std::string> row;
        // A short row lacks its last columns: with 5 headers and 3 fields the map gets 3 keys.
        // Fields beyond the header are dropped.
        for (size_t c = 0; c < header.size() && c < f.size(); ++c) row[header[c]] = f[c];
        rows.push_back(row);
    }
    return rows;
}

std::string LowerCase(std::string s) {
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its
    // behaviour is undefined.
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}
