// DataPak: shared readers of the data tests.
#include "DataPak.h"

#include <cctype>
#include <cstdio>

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
        if (f2.size() >= 2) out.push_back({f2[0], f2[1]});
    }
    std::fclose(f);
    return out;
}

bool TableLines(const std::string& text, const std::string& name, std::vector<std::string>& lines, size_t from) {
    lines.clear();
    size_t at = text.find(name, from);
    if (at == std::string::npos) return false;
    size_t open = text.find('{', at + name.size());
    if (open == std::string::npos) return false;
    size_t close = text.find('}', open + 1);
    if (close == std::string::npos) return false;
    size_t i = open + 1;
    while (i < close && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    while (i < close) {
        size_t j = i;
        while (j < close && text[j] != '\r' && text[j] != '\n') ++j;
        if (j > i) lines.push_back(text.substr(i, j - i));
        i = j;
        while (i < close && (text[i] == '\r' || text[i] == '\n')) ++i;
    }
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    size_t i = 0;
    while (i < line.size()) {
        size_t j = line.find('\t', i);
        if (j == std::string::npos) j = line.size();
        f.push_back(line.substr(i, j - i));
        i = j + 1;
    }
    return f;
}

std::vector<std::map<std::string, std::string>> WeaponRows(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    size_t from = text.find("ParticleEffectTable");
    from = from == std::string::npos ? 0 : text.find('}', from);
    std::vector<std::string> lines;
    if (from == std::string::npos || !TableLines(text, "WeaponTable", lines, from) || lines.empty()) return rows;
    std::vector<std::string> header = Fields(lines[0]);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f = Fields(lines[i]);
        std::map<std::string, std::string> row;
        for (size_t c = 0; c < header.size() && c < f.size(); ++c) row[header[c]] = f[c];
        rows.push_back(row);
    }
    return rows;
}

std::string LowerCase(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}
