// Platform helpers: program-folder paths, the owner's name, file tests and path cutting (see PlatformHelpers.h).
#include "engine/platform/PlatformHelpers.h"

#include <cstdio>
#include <cstring>

#include "host/Device.h"
#include "host/HostFiles.h"
#include "host/Registry.h"

// Small independent helpers over the host layer for paths, registry text, file names and machine
// facts. The path builders start from the program folder fetched here and treat an empty string as
// failure. The cutting helpers edit the caller's buffer in place or fill one it supplies. Two
// functions keep static state between calls, the profile path buffer and the memory baseline, and
// neither guards it with a lock.
String GetExecutableFolder() { return String(host::ProgramFolder()); }

void ExecutablePath(String& out, const char* name, bool asIs) {
    if (asIs) {
        out = name;
        return;
    }
    out = GetExecutableFolder();
    // Without a folder, out stays empty rather than becoming a bare name that would resolve
    // somewhere else.
    if (!out.IsEmpty())
        out += name;
}

// ================
// GetProfileDirectory
// Missing folders of the sub path are made one after the other; one that exists already is fine.
// ================
const char* GetProfileDirectory(const char* subPath) {
    static char s_path[host::kMaxPath];
    String path = GetExecutableFolder();
    if (path.IsEmpty())
        return nullptr;
    if (subPath && *subPath) {
        // The whole sub path is checked before the first folder is made, so a refused one leaves
        // nothing behind.
        if (!host::IsSafeName(subPath))
            return nullptr;
        String part;
        for (const char* p = subPath;; ++p) {
            // The terminator counts as a separator so that the last component is made too. For
            // "a/b" the loop makes a, then b inside it; a doubled or leading separator finds part
            // empty and is skipped.
            if (*p == '\\' || *p == '/' || *p == 0) {
                if (!part.IsEmpty()) {
                    path += part;
                    if (host::MakeDirectory(path.c_str()) < 0)
                        return nullptr;
                    path += '\\';
                    part.Clear();
                }
                if (*p == 0)
                    break;
            } else {
                part += *p;
            }
        }
    }
    // A length equal to the buffer size is refused as well, because the terminator needs one more
    // byte.
    if (path.Length() >= (int)sizeof s_path)
        return nullptr;
    memcpy(s_path, path.c_str(), (size_t)path.Length() + 1);
    return s_path;
}

// ================
// GetOwnerName
// The value is read into a fixed buffer whose last byte is always a terminator, whatever the registry holds.
// ================
String GetOwnerName() {
    host::HKEY key = nullptr;
    if (host::RegOpenKeyEx(host::HKEY_CURRENT_USER, "ControlPanel\\Owner", 0, host::KEY_READ, &key) !=
        host::ERROR_SUCCESS)
        return String();
    uint8_t data[1024];
    uint32_t size = sizeof data - 1;
    uint32_t type = 0;
    host::LSTATUS status = host::RegQueryValueEx(key, "Owner", nullptr, &type, data, &size);
    host::RegCloseKey(key);
    if (status != host::ERROR_SUCCESS)
        return String();
    // A 5-byte value gets its terminator at data[5]; a reported size of 1023 or more puts it in
    // the last byte.
    data[size < sizeof data - 1 ? size : sizeof data - 1] = 0;
    return String((const char*)data);
}

int FileExists(const char* path) { return path && host::FileExists(path) ? 1 : 0; }

int FindFreeNumberedName(const char* prefix, const char* middle, const char* suffix, int digits, String& out) {
    if (digits < 1)
        digits = 1;
    if (digits > 9)
        digits = 9;
    // Three digits give a limit of 1000, so the numbers 000 to 999 are tried. The cap of 9 digits
    // keeps the limit at 1,000,000,000, which still fits a 32-bit int.
    int limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    char name[host::kMaxPath];
    for (int n = 0; n < limit; ++n) {
        snprintf(name, sizeof name, "%s%s%0*d%s", prefix ? prefix : "", middle ? middle : "", digits, n,
                 suffix ? suffix : "");
        if (!host::FileExists(name)) {
            out = name;
            return 1;
        }
    }
    return 0;
}

// A slash is looked for only when the path has no backslash, so "a/b\c" gives "\c". A path without
// either is copied whole, a null path gives "", and a longer part is cut to 259 characters.
void FileNamePart(const char* path, char out[260]) {
    out[0] = 0;
    if (!path)
        return;
    const char* part = strrchr(path, '\\');
    if (!part)
        part = strrchr(path, '/');
    if (!part)
        part = path;
    snprintf(out, 260, "%s", part);
}

void StripExtension(char* text) {
    char* dot = text ? strrchr(text, '.') : nullptr;
    if (dot)
        *dot = 0;
}

void StripLeadingSlash(char* text) {
    // Moving strlen(text) bytes from the second character on takes the terminator along: for "\ab"
    // that is 'a', 'b' and the 0.
    if (text && (text[0] == '\\' || text[0] == '/'))
        memmove(text, text + 1, strlen(text));
}

uint32_t MemoryUsedSinceStart() {
    static bool s_started = false;
    static uint64_t s_atStart = 0;
    host::MemoryStatus status = {};
    host::GlobalMemoryStatus(&status);
    uint64_t inUse = status.totalPhys - status.availPhys;
    // The first call only records the baseline, so call once early for later results to mean
    // anything.
    if (!s_started) {
        s_started = true;
        s_atStart = inUse;
        return 0;
    }
    return (uint32_t)(inUse - s_atStart);
}

void GetProcessorNames(String& architecture, String& processor) {
    host::SystemInfo info = {};
    host::GetSystemInfo(&info);
    static const char* const arch[] = {"Intel", "Mips", "Alpha", "PPC"};
    // The bound matches the four names in arch; a higher number must not index the table.
    architecture = info.processorArchitecture < 4 ? arch[info.processorArchitecture] : "Unknown";
    struct Name { uint32_t type; const char* name; };
    static const Name names[] = {
        {386, "Intel 386"},   {486, "Intel 486"},         {586, "Intel Pentium"}, {403, "PPC 403"},
        {1824, "Intel 720"},  {2577, "Intel Strong Arm"}, {4000, "Mips R4000"},   {10003, "Hitachi SH3"},
        {10005, "Hitachi SH4"},
    };
    processor = "Unknown";
    for (const Name& n : names)
        if (n.type == info.processorType)
            processor = n.name;
}
