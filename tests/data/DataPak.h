// DataPak: the built data.pak and the hand-written tables as the data tests see them: entries read through the
// engine's PakArchive, the manifest of fixed names, and plain readers of the TAB-separated tables.
#pragma once

#include "engine/platform/PakArchive.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DataPak {
public:
    // Opens KABOLTER_BIN_DIR/data.pak once for the whole test program.
    static DataPak& Get();

    bool Ok() const { return m_ok; }
    bool Has(const std::string& name) const;
    std::vector<uint8_t> Read(const std::string& name);
    std::string Text(const std::string& name);
    std::vector<std::string> Names() const;

private:
    DataPak();
    PakArchive m_pak;
    bool m_ok = false;
};

struct ManifestLine {
    std::string name, where;
};
std::vector<ManifestLine> ReadManifest();

// The lines of a named block ("name", then "{" ... "}"), runs of line ends skipped; false when missing.
bool TableLines(const std::string& text, const std::string& name, std::vector<std::string>& lines, size_t from = 0);
std::vector<std::string> Fields(const std::string& line);

// The weapon table as rows of column name -> field.
std::vector<std::map<std::string, std::string>> WeaponRows(const std::string& text);
std::string LowerCase(std::string s);
