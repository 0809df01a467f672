// The emulated handheld (KABOLTER_DEVICE=vga|qvga|qvga-landscape|vga-landscape|smartphone; vga by default): screen
// size, platform type, OEM text, touch screen, keyboard, owner, memory and storage; and the system queries that
// report them (memory status, storage, version, processor).
#pragma once
#include <cstdint>

namespace host {

struct DeviceProfile {
    const char* name;
    uint32_t    screenWidth;
    uint32_t    screenHeight;
    const char* platformType;       // "PocketPC" or "SmartPhone"
    const char* oemText;
    bool        touchScreen;
    bool        hardwareKeyboard;
    const char* ownerName;          // "" = none
    uint64_t    totalMemory;        // bytes
    uint64_t    freeMemory;         // bytes; KABOLTER_FREE_MEMORY_MB overrides
    uint64_t    totalStorage;       // bytes of the object store
    uint64_t    freeStorage;        // KABOLTER_FREE_STORAGE_MB overrides
    bool        hasGapi;            // KABOLTER_NO_GAPI=1 hides it
    bool        rawFrameBuffer;
};

const DeviceProfile& CurrentDevice();
// Chooses a preset by name; false (and nothing changed) for an unknown name. Before the window exists.
bool        SelectDevice(const char* name);
// The owner's name: KABOLTER_OWNER, else the profile's (sdl falls back to the login name).
const char* DeviceOwnerName();

struct MemoryStatus {
    uint32_t memoryLoad;            // percent in use
    uint64_t totalPhys, availPhys, totalVirtual, availVirtual;
};
void        GlobalMemoryStatus(MemoryStatus* out);
// The device's storage (the object store); false for a null path.
bool        GetDiskFreeSpaceEx(const char* path, uint64_t* freeAvailable, uint64_t* total, uint64_t* totalFree);

struct OsVersionInfo {
    uint32_t major, minor, build, platformId;
    char     servicePack[128];
};
bool        GetVersionEx(OsVersionInfo* out);

struct SystemInfo {
    uint32_t processorArchitecture;     // 0 Intel, 1 Mips, 2 Alpha, 3 PPC, 5 ARM
    uint32_t processorType;             // 2577 StrongARM ...
    uint32_t pageSize;
    uint32_t processorCount;
};
void        GetSystemInfo(SystemInfo* out);

} // namespace host
