// The device presets and the system queries that report them.
#include "host/Device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "host/Host.h"

namespace host {

namespace {

const uint64_t MB = 1024 * 1024;

// A desktop player wants the large portrait screen with a stylus: that is the first entry and the default.
const DeviceProfile s_presets[] = {
    {"vga",            480, 640, "PocketPC",   "Kabolter VGA Handheld",       true,  false, "", 128 * MB, 64 * MB, 256 * MB, 128 * MB, true, true},
    {"qvga",           240, 320, "PocketPC",   "Kabolter QVGA Handheld",      true,  false, "",  64 * MB, 32 * MB, 128 * MB,  64 * MB, true, true},
    {"qvga-landscape", 320, 240, "PocketPC",   "Kabolter QVGA Keyboard Handheld", true, true, "", 64 * MB, 32 * MB, 128 * MB, 64 * MB, true, true},
    {"vga-landscape",  640, 480, "PocketPC",   "Kabolter VGA Keyboard Handheld",  true, true, "", 128 * MB, 64 * MB, 256 * MB, 128 * MB, true, true},
    {"smartphone",     240, 320, "SmartPhone", "Kabolter Smartphone",         false, true,  "",  64 * MB, 24 * MB,  64 * MB,  32 * MB, true, true},
};

// CurrentDevice settles the profile at its first use unless SelectDevice has done so before; once
// this flag is set, KABOLTER_DEVICE is no longer read.
bool          s_chosen = false;
// A copy of the chosen preset, so the environment overrides change this one and leave the table as
// it is.
DeviceProfile s_device;
// Backs the pointer DeviceOwnerName returns, so the next call overwrites the text a caller still
// holds.
char          s_owner[256];

// Unset, empty, non-numeric and negative values give the fallback. Fractions count: "1.5" gives
// 1572864 bytes. Zero is accepted, and text after the number is ignored.
uint64_t EnvMegabytes(const char* name, uint64_t fallback) {
    const char* v = getenv(name);
    if (!v || !*v)
        return fallback;
    char* end = nullptr;
    const double mb = strtod(v, &end);
    if (end == v || mb < 0)
        return fallback;
    return (uint64_t)(mb * (double)MB);
}

// Matches the whole name in any letter case, so "QVGA" finds "qvga". The result points into the
// static table and stays valid.
const DeviceProfile* FindPreset(const char* name) {
    for (const DeviceProfile& p : s_presets)
        if (strcasecmp(p.name, name) == 0)
            return &p;
    return nullptr;
}

// An override may ask for more free space than the preset has in total. The total is then raised
// to match, because GlobalMemoryStatus relies on free never exceeding total in its unsigned
// arithmetic. With qvga and 100 MB free, the total goes from 64 MB to 100 MB and the load reads 0.
void ApplyEnvironment() {
    s_device.freeMemory = EnvMegabytes("KABOLTER_FREE_MEMORY_MB", s_device.freeMemory);
    if (s_device.freeMemory > s_device.totalMemory)
        s_device.totalMemory = s_device.freeMemory;
    s_device.freeStorage = EnvMegabytes("KABOLTER_FREE_STORAGE_MB", s_device.freeStorage);
    if (s_device.freeStorage > s_device.totalStorage)
        s_device.totalStorage = s_device.freeStorage;
    // Only the exact value "1" hides the library; anything else leaves the preset's answer.
    const char* noGapi = getenv("KABOLTER_NO_GAPI");
    if (noGapi && strcmp(noGapi, "1") == 0)
        s_device.hasGapi = false;
}

} // namespace

const DeviceProfile& CurrentDevice() {
    if (!s_chosen) {
        const char* name = getenv("KABOLTER_DEVICE");
        const DeviceProfile* p = (name && *name) ? FindPreset(name) : nullptr;
        if (name && *name && !p)
            fprintf(stderr, "Kabolter: KABOLTER_DEVICE=%s is not known (vga, qvga, qvga-landscape, vga-landscape, "
                            "smartphone); using vga.\n", name);
        // An unknown or missing name falls back to the first table entry, so the order of the
        // presets matters.
        s_device = p ? *p : s_presets[0];
        ApplyEnvironment();
        s_chosen = true;
    }
    return s_device;
}

// The name is looked up before anything is written, which keeps the current device on failure. The
// copy replaces the whole profile, so the environment has to be applied again after it.
bool SelectDevice(const char* name) {
    const DeviceProfile* p = name ? FindPreset(name) : nullptr;
    if (!p)
        return false;
    s_device = *p;
    ApplyEnvironment();
    s_chosen = true;
    return true;
}

const char* DeviceOwnerName() {
    const char* v = getenv("KABOLTER_OWNER");
    // A variable that is set but empty still counts, and yields an empty owner without trying the
    // login name.
    if (!v) {
        v = CurrentDevice().ownerName;
        // A desktop player's handheld belongs to the one logged in; scripted runs stay the same everywhere.
        if (!*v && !IsHeadless() && getenv("USER"))
            v = getenv("USER");
    }
    snprintf(s_owner, sizeof s_owner, "%s", v);
    return s_owner;
}

void GlobalMemoryStatus(MemoryStatus* out) {
    if (!out)
        return;
    const DeviceProfile& d = CurrentDevice();
    out->totalPhys = d.totalMemory;
    out->availPhys = d.freeMemory;
    out->totalVirtual = 32 * MB;        // the process slot of the device
    out->availVirtual = 24 * MB;
    // Percent in use, with the free share rounded down: smartphone has 24 of 64 MB free, 2400 / 64
    // = 37, so the load is 63.
    out->memoryLoad = d.totalMemory ? (uint32_t)(100 - d.freeMemory * 100 / d.totalMemory) : 0;
}

// The path is only checked for null, since there is one store; each output pointer may be null.
bool GetDiskFreeSpaceEx(const char* path, uint64_t* freeAvailable, uint64_t* total, uint64_t* totalFree) {
    if (!path)
        return false;
    const DeviceProfile& d = CurrentDevice();
    if (freeAvailable) *freeAvailable = d.freeStorage;
    if (total)         *total = d.totalStorage;
    if (totalFree)     *totalFree = d.freeStorage;
    return true;
}

bool GetVersionEx(OsVersionInfo* out) {
    if (!out)
        return false;
    *out = OsVersionInfo{5, 2, 1235, 3, {0}};
    snprintf(out->servicePack, sizeof out->servicePack, "%s", "Kabolter host");
    return true;
}

void GetSystemInfo(SystemInfo* out) {
    if (!out)
        return;
    *out = SystemInfo{5, 2577, 4096, 1};
}

} // namespace host
