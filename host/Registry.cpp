// The registry as a text file in the program folder, in the shape of an exported registry:
//   [HKEY_CURRENT_USER\Software\Brindlemox Graphics\fmod]
//   "frequency"=dword:0000ac44
//   "name"="text"            (backslash escapes \" and \\)
//   "blob"=hex:01,02,ff
// Keys and value names ignore case. Reading never creates anything; a write saves the whole file in one step.
#include "host/Registry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/Device.h"
#include "host/HostFiles.h"

namespace host {

// A handle carries a key's full path and none of its contents, so it stays usable when the key's
// data changes or ReloadRegistry drops the data. The objects with root set are the static ones
// below. RegOpenKeyEx and RegCreateKeyEx allocate the others, which the caller gives back through
// RegCloseKey.
struct RegistryKey {
    std::string path;       // "HKEY_CURRENT_USER\Software\..." as written
    bool        root;
};

namespace {

RegistryKey s_hkcr{"HKEY_CLASSES_ROOT", true};
RegistryKey s_hkcu{"HKEY_CURRENT_USER", true};
RegistryKey s_hklm{"HKEY_LOCAL_MACHINE", true};

// The data holds the bytes exactly as a query returns them. The name keeps its written case for
// Save, while lookups go by the map's lower-case key. An empty name is the key's default value,
// written as @ in the file.
struct Value {
    std::string          name;
    uint32_t             type;
    std::vector<uint8_t> data;
};

struct Key {
    std::string                  path;
    std::map<std::string, Value> values;    // by lower-case name
};

bool                        s_loaded = false;
// Set when Parse rejects the file. The calls that change something test it before they touch
// s_keys, so Save cannot replace a damaged file with an almost empty one.
bool                        s_corrupt = false;
// KeyExists depends on the sorted order to find the keys below a path.
std::map<std::string, Key>  s_keys;         // by lower-case path

const char* const kFileName = "registry.txt";

std::string Lower(const std::string& s) {
    std::string out(s);
    // tolower is undefined for negative characters, so bytes from 0x80 up pass through unsigned
    // char first.
    for (char& c : out)
        c = (char)tolower((unsigned char)c);
    return out;
}

// "a\\b\" -> "a\b": no empty parts, no leading or trailing separators.
std::string CleanPath(const char* path) {
    std::string out;
    // A null path counts as an empty one. A separator is added only after a part, so "/a//b/"
    // grows to "a\b\" and the loop below takes the last backslash off.
    for (const char* p = path ? path : ""; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            if (!out.empty() && out.back() != '\\')
                out += '\\';
        } else
            out += *p;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// The root may be any open handle, not just a predefined one: a handle on
// HKEY_CURRENT_USER\Software with "X/Y" gives HKEY_CURRENT_USER\Software\X\Y. An empty sub path
// gives the handle's own path.
std::string Join(HKEY root, const char* sub) {
    const std::string s = CleanPath(sub);
    return s.empty() ? root->path : root->path + "\\" + s;
}

// Values the device's own system keeps; the file may override them.
bool OwnedValue(const std::string& lowerKey, const std::string& lowerName, Value* out) {
    const DeviceProfile& d = CurrentDevice();
    if (lowerKey == "hkey_current_user\\software\\microsoft\\shell" && lowerName == "haskeyboard") {
        const uint32_t v = d.hardwareKeyboard ? 1 : 0;
        *out = Value{"HasKeyboard", REG_DWORD, {(uint8_t)v, 0, 0, 0}};
        return true;
    }
    if (lowerKey == "hkey_current_user\\controlpanel\\owner" && lowerName == "owner") {
        // The extra byte takes in the closing zero, so a query for "abc" reports a size of 4, as
        // it does for a string read from the file.
        const char* owner = DeviceOwnerName();
        *out = Value{"Owner", REG_SZ, std::vector<uint8_t>(owner, owner + strlen(owner) + 1)};
        return true;
    }
    if (lowerKey == "hkey_local_machine\\system\\gdi\\rotation" && lowerName == "angle") {
        *out = Value{"Angle", REG_DWORD, {0, 0, 0, 0}};
        return true;
    }
    return false;
}

// True for a key with an owned value and for each of its ancestors. The backslash added to
// lowerKey makes whole parts match: "hkey_current_user\software" passes, "hkey_current_user\soft"
// does not.
bool OwnedKey(const std::string& lowerKey) {
    static const char* const owned[] = {"hkey_current_user\\software\\microsoft\\shell",
                                        "hkey_current_user\\controlpanel\\owner",
                                        "hkey_local_machine\\system\\gdi\\rotation"};
    for (const char* k : owned) {
        const std::string key(k);
        if (key == lowerKey || key.compare(0, lowerKey.size() + 1, lowerKey + "\\") == 0)
            return true;
    }
    return false;
}

// A key need not have a section of its own: when the file lists just "a\b\c", "a\b" exists too
// because something lies below it.
bool KeyExists(const std::string& lowerKey) {
    if (s_keys.count(lowerKey) || OwnedKey(lowerKey))
        return true;
    const std::string prefix = lowerKey + "\\";
    // In sorted order the first path at or after the prefix is a child if there is one at all. The
    // prefix ends in a backslash, so "a\bc" does not count as a child of "a\b".
    auto it = s_keys.lower_bound(prefix);
    return it != s_keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

bool ReadFile(const char* path, std::string* out) {
    FILE* f = OpenFile(path, "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    fclose(f);
    return true;
}

// Appends the unescaped text to out and moves pos past the closing quote. A backslash lets the
// next character through whatever it is, so \" does not end the text. Without a closing quote it
// returns false, pos stays put and out may hold part of the text.
bool ParseQuoted(const std::string& line, size_t* pos, std::string* out) {
    if (*pos >= line.size() || line[*pos] != '"')
        return false;
    for (size_t i = *pos + 1; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            *out += line[++i];
        } else if (line[i] == '"') {
            *pos = i + 1;
            return true;
        } else
            *out += line[i];
    }
    return false;
}

// Takes what follows the '=' and picks the type by its prefix, which must be in lower case. Text
// with neither prefix has to be a quoted string.
bool ParseData(const std::string& text, Value* v) {
    if (text.compare(0, 6, "dword:") == 0) {
        const std::string hex = text.substr(6);
        // Eight digits are the most 32 bits can hold. The digit check also turns away the signs,
        // blanks and 0x that strtoul would accept.
        if (hex.empty() || hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        const uint32_t d = (uint32_t)strtoul(hex.c_str(), nullptr, 16);
        v->type = REG_DWORD;
        // Lowest byte first: 0000ac44 is stored as 44 ac 00 00.
        v->data = {(uint8_t)d, (uint8_t)(d >> 8), (uint8_t)(d >> 16), (uint8_t)(d >> 24)};
        return true;
    }
    if (text.compare(0, 4, "hex:") == 0) {
        v->type = REG_BINARY;
        v->data.clear();
        const std::string list = text.substr(4);
        size_t i = 0;
        // Each entry is one or two hex digits without blanks. An empty list gives a value of no
        // bytes, and a single comma at the end is accepted, since the loop stops when i reaches
        // the end.
        while (i < list.size()) {
            const size_t comma = list.find(',', i);
            const std::string byte = list.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
            if (byte.empty() || byte.size() > 2 || byte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return false;
            v->data.push_back((uint8_t)strtoul(byte.c_str(), nullptr, 16));
            if (comma == std::string::npos)
                break;
            i = comma + 1;
        }
        return true;
    }
    size_t pos = 0;
    std::string s;
    // Anything after the closing quote makes the line invalid.
    if (!ParseQuoted(text, &pos, &s) || pos != text.size())
        return false;
    v->type = REG_SZ;
    v->data.assign(s.begin(), s.end());
    v->data.push_back(0);
    return true;
}

// Stops at the first bad line and gives its number, counted from 1. The keys read up to there
// remain in the map, so the caller must discard it on false.
bool Parse(const std::string& text, std::map<std::string, Key>* keys, int* badLine) {
    Key* current = nullptr;
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        // Trailing blanks go first, and with them the carriage return of files with Windows line
        // ends, which would otherwise hide the closing ']' or quote.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t lead = line.find_first_not_of(" \t");
        if (lead == std::string::npos || line[lead] == ';' || line[lead] == '#')
            continue;
        line = line.substr(lead);
        if (line[0] == '[') {
            if (line.back() != ']') { *badLine = lineNo; return false; }
            const std::string path = CleanPath(line.substr(1, line.size() - 2).c_str());
            const std::string lower = Lower(path);
            if (lower.compare(0, 17, "hkey_current_user") != 0 && lower.compare(0, 18, "hkey_local_machine") != 0 &&
                lower.compare(0, 17, "hkey_classes_root") != 0) {
                *badLine = lineNo;
                return false;
            }
            // A repeated header finds the same entry, so its values are added to those already
            // read. The pointer stays good because a std::map does not move its elements when
            // others are inserted.
            current = &(*keys)[lower];
            current->path = path;
            continue;
        }
        Value v;
        size_t pos = 0;
        if (line[0] == '@')
            pos = 1;
        else if (!ParseQuoted(line, &pos, &v.name)) {
            *badLine = lineNo;
            return false;
        }
        // A value before the first header belongs to no key and counts as damage.
        if (!current || pos >= line.size() || line[pos] != '=' || !ParseData(line.substr(pos + 1), &v)) {
            *badLine = lineNo;
            return false;
        }
        // When a name occurs twice in a key, in whatever case, the later line wins.
        current->values[Lower(v.name)] = v;
    }
    return true;
}

void Load() {
    if (s_loaded)
        return;
    // Set before the file is read, so a missing or damaged file is not tried again on every call.
    // ReloadRegistry clears it.
    s_loaded = true;
    s_corrupt = false;
    s_keys.clear();
    char path[kMaxPath];
    if (!ProgramFilePath(kFileName, path, sizeof path))
        return;
    std::string text;
    if (!ReadFile(path, &text))
        return;                 // no file yet: an empty registry
    // Parsing goes into a separate map, so the part read before a bad line does not reach s_keys.
    std::map<std::string, Key> keys;
    int badLine = 0;
    if (!Parse(text, &keys, &badLine)) {
        s_corrupt = true;
        fprintf(stderr, "Kabolter: the registry file %s is damaged at line %d. It is left as it is and not "
                        "written to; mend or remove it to use stored values again.\n", path, badLine);
        return;
    }
    s_keys.swap(keys);
}

// The inverse of ParseQuoted: a\b becomes "a\\b" with its quotes.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Builds the whole file from s_keys, in the order of the lower-case paths and names. Comments
// written into the file by hand are not in the map and so are lost at the first save.
LSTATUS Save() {
    std::string text = "; Kabolter registry\n";
    for (const auto& k : s_keys) {
        text += "\n[" + k.second.path + "]\n";
        for (const auto& e : k.second.values) {
            const Value& v = e.second;
            text += v.name.empty() ? std::string("@") : Quote(v.name);
            text += '=';
            char buf[16];
            // Each value must come out on one line that Parse accepts. A string is written quoted
            // only if its one zero byte is the last and it has no line feed, which would split the
            // line; the rest goes out as hex.
            if (v.type == REG_DWORD && v.data.size() == 4) {
                // The top byte is cast first because a byte is promoted to int, where a shift by
                // 24 could reach the sign bit.
                const uint32_t d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | ((uint32_t)v.data[3] << 24);
                snprintf(buf, sizeof buf, "dword:%08x", d);
                text += buf;
            } else if (v.type == REG_SZ && !v.data.empty() && memchr(v.data.data(), 0, v.data.size()) ==
                       v.data.data() + v.data.size() - 1 && memchr(v.data.data(), '\n', v.data.size()) == nullptr) {
                text += Quote(std::string((const char*)v.data.data()));
            } else {
                text += "hex:";
                for (size_t i = 0; i < v.data.size(); ++i) {
                    snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
                    text += buf;
                }
            }
            text += '\n';
        }
    }
    char path[kMaxPath];
    if (!ProgramFilePath(kFileName, path, sizeof path))
        return ERROR_WRITE_FAULT;
    return WriteFileAtomic(path, text.data(), text.size()) == 0 ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

bool ValidHandle(HKEY key) { return key != nullptr; }

} // namespace

HKEY const HKEY_CLASSES_ROOT = &s_hkcr;
HKEY const HKEY_CURRENT_USER = &s_hkcu;
HKEY const HKEY_LOCAL_MACHINE = &s_hklm;

// Fails without touching *out when the key does not exist. The handle keeps the path as the caller
// wrote it, and the two numbers are ignored.
LSTATUS RegOpenKeyEx(HKEY root, const char* path, uint32_t, uint32_t, HKEY* out) {
    if (!ValidHandle(root) || !out)
        return ERROR_INVALID_PARAMETER;
    Load();
    const std::string full = Join(root, path);
    if (!KeyExists(Lower(full)))
        return ERROR_FILE_NOT_FOUND;
    *out = new RegistryKey{full, false};
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY root, const char* path, uint32_t, const char*, uint32_t, uint32_t, void*, HKEY* out,
                       uint32_t* disposition) {
    if (!ValidHandle(root) || !out)
        return ERROR_INVALID_PARAMETER;
    Load();
    const std::string full = Join(root, path);
    const std::string lower = Lower(full);
    // An existing key opens even when the file is damaged, since nothing has to be written; this
    // covers the keys the system owns.
    if (KeyExists(lower)) {
        if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
        *out = new RegistryKey{full, false};
        return ERROR_SUCCESS;
    }
    if (s_corrupt)
        return ERROR_BADDB;
    // Only the named key gets an entry. Its parents exist from then on through the prefix search
    // in KeyExists.
    s_keys[lower].path = full;
    const LSTATUS r = Save();
    if (r != ERROR_SUCCESS) {
        // KeyExists found no entry above, so erasing this one restores the map exactly.
        s_keys.erase(lower);
        return r;
    }
    if (disposition) *disposition = REG_CREATED_NEW_KEY;
    *out = new RegistryKey{full, false};
    return ERROR_SUCCESS;
}

// A stored value hides the owned one of the same name. The type is filled in even when the buffer
// turns out too small, and a call with neither data nor size just tests that the value exists.
LSTATUS RegQueryValueEx(HKEY key, const char* name, uint32_t*, uint32_t* type, uint8_t* data, uint32_t* size) {
    if (!ValidHandle(key))
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    Load();
    const std::string lowerKey = Lower(key->path);
    const std::string lowerName = Lower(name ? name : "");
    Value owned;
    const Value* v = nullptr;
    auto k = s_keys.find(lowerKey);
    if (k != s_keys.end()) {
        auto it = k->second.values.find(lowerName);
        if (it != k->second.values.end())
            v = &it->second;
    }
    if (!v && OwnedValue(lowerKey, lowerName, &owned))
        v = &owned;
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = v->type;
    const uint32_t need = (uint32_t)v->data.size();
    if (data) {
        if (*size < need) {
            *size = need;
            return ERROR_MORE_DATA;
        }
        if (need)
            memcpy(data, v->data.data(), need);
    }
    if (size)
        *size = need;
    return ERROR_SUCCESS;
}

// The predefined roots take no values. A null name sets the default value, and writing to a name
// the system owns stores an override that later queries prefer.
LSTATUS RegSetValueEx(HKEY key, const char* name, uint32_t, uint32_t type, const uint8_t* data, uint32_t size) {
    if (!ValidHandle(key) || key->root || (size && !data))
        return ERROR_INVALID_PARAMETER;
    if (type == REG_DWORD && size != 4)
        return ERROR_INVALID_PARAMETER;
    Load();
    if (s_corrupt)
        return ERROR_BADDB;
    // The change is made on a copy, so a failed save leaves memory as it was, like the file.
    std::map<std::string, Key> before = s_keys;
    const std::string lowerKey = Lower(key->path);
    Key& k = s_keys[lowerKey];
    k.path = key->path;
    Value& v = k.values[Lower(name ? name : "")];
    v.name = name ? name : "";
    v.type = type;
    v.data.assign(data, data + size);
    // The map before the change is put back if the save fails. The references k and v then belong
    // to the discarded map and must not be used after the swap.
    const LSTATUS r = Save();
    if (r != ERROR_SUCCESS)
        s_keys.swap(before);
    return r;
}

// The key itself stays, even without values. Deleting a stored override brings the owned value
// back, while an owned value with nothing stored gives ERROR_FILE_NOT_FOUND.
LSTATUS RegDeleteValue(HKEY key, const char* name) {
    if (!ValidHandle(key) || key->root)
        return ERROR_INVALID_PARAMETER;
    Load();
    if (s_corrupt)
        return ERROR_BADDB;
    auto k = s_keys.find(Lower(key->path));
    if (k == s_keys.end())
        return ERROR_FILE_NOT_FOUND;
    auto it = k->second.values.find(Lower(name ? name : ""));
    if (it == k->second.values.end())
        return ERROR_FILE_NOT_FOUND;
    // Copied before the erase, which destroys the entry, so that a failed save can put it back.
    const Value old = it->second;
    k->second.values.erase(it);
    const LSTATUS r = Save();
    if (r != ERROR_SUCCESS)
        k->second.values[Lower(old.name)] = old;
    return r;
}

// The predefined roots are static objects and must not be deleted; closing one succeeds and does
// nothing. Other handles are gone after this call.
LSTATUS RegCloseKey(HKEY key) {
    if (!ValidHandle(key))
        return ERROR_INVALID_HANDLE;
    if (!key->root)
        delete key;
    return ERROR_SUCCESS;
}

// Handles opened earlier keep working, as they hold paths that are looked up afresh on each call.
void ReloadRegistry() {
    s_loaded = false;
    s_keys.clear();
    s_corrupt = false;
}

} // namespace host
