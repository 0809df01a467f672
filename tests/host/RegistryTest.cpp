// The registry file: reading never creates, values round-trip through the file, the device's own values, a
// corrupt file that is reported and never written over; RegKey's keep-on-failure rule.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/RegKey.h"
#include "host/HeadlessTestHost.h"
#include "host/Registry.h"

namespace {

using namespace host;

// Drives the registry calls against a registry.txt in the test's own folder, through raw key
// handles and through RegKey. The usual path is to write values with a created key or put text
// straight into the file, call ReloadRegistry so that the file is read anew, and then query. The
// failure tests compare the file's text before and after, since a refused write must leave both
// the file and the values in memory as they were. Two query helpers open the key afresh for each
// lookup.
class RegistryTest : public HeadlessTestHost {
protected:
    HKEY Create(const char* path) {
        HKEY k = nullptr;
        uint32_t disposition = 0;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disposition),
                  ERROR_SUCCESS);
        // The caller owns the handle and closes it with RegCloseKey.
        return k;
    }
    LSTATUS QueryDword(HKEY root, const char* path, const char* name, uint32_t* out) {
        RegKey key;
        LSTATUS r = key.Open(root, path, KEY_READ);
        // A failed open is returned unchanged, so ERROR_FILE_NOT_FOUND can mean a missing key as
        // well as a missing value.
        return r != ERROR_SUCCESS ? r : key.QueryDword(name, out);
    }
    std::string QueryString(HKEY root, const char* path, const char* name) {
        HKEY k;
        // The two markers keep a missing key and a missing value apart from a stored empty string,
        // which comes back as "".
        if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS)
            return "<no key>";
        char buf[256] = {0};
        uint32_t size = sizeof buf, type = 0;
        const LSTATUS r = RegQueryValueEx(k, name, nullptr, &type, (uint8_t*)buf, &size);
        RegCloseKey(k);
        return r == ERROR_SUCCESS ? std::string(buf) : "<no value>";
    }
};

TEST_F(RegistryTest, ReadingAMissingKeyCreatesNothing) {
    HKEY k = nullptr;
    // Even a request for full access does not create the key; that is left to RegCreateKeyEx.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Brindlemox Graphics\\fmod", 0, KEY_ALL_ACCESS, &k),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
    EXPECT_FALSE(Exists("registry.txt"));
}

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile) {
    HKEY k = Create("Software\\Brindlemox Graphics");
    const uint32_t when = 0x4A3B2C1D;
    // A REG_DWORD is stored with its low byte first: 0x4A3B2C1D becomes 1D 2C 3B 4A. Shifting
    // gives this order whatever the byte order of the machine.
    const uint8_t dword[4] = {(uint8_t)when, (uint8_t)(when >> 8), (uint8_t)(when >> 16), (uint8_t)(when >> 24)};
    ASSERT_EQ(RegSetValueEx(k, "ci asked", 0, REG_DWORD, dword, 4), ERROR_SUCCESS);
    const char text[] = "a \"quoted\" back\\slash";
    // sizeof counts the terminating null, which belongs to the data of a REG_SZ value. The quotes
    // and the backslash in the text test the escaping in the file.
    ASSERT_EQ(RegSetValueEx(k, "Name", 0, REG_SZ, (const uint8_t*)text, sizeof text), ERROR_SUCCESS);
    const uint8_t blob[3] = {0, 0xFF, 0x10};
    ASSERT_EQ(RegSetValueEx(k, "blob", 0, REG_BINARY, blob, 3), ERROR_SUCCESS);
    RegCloseKey(k);

    ReloadRegistry();           // everything below comes from the file
    uint32_t v = 0;
    // Key and value names are looked up here in a different case from the one they were written
    // in.
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "software\\BRINDLEMOX graphics", "CI ASKED", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, when);
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", "name"), text);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", 0, KEY_READ, &k), ERROR_SUCCESS);
    uint8_t got[8];
    uint32_t size = sizeof got, type = 0;
    ASSERT_EQ(RegQueryValueEx(k, "blob", nullptr, &type, got, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(memcmp(got, blob, 3), 0);
    // A buffer too small says how much is needed and copies nothing.
    uint8_t small[2] = {0x55, 0x55};
    // The size is both input and output. The earlier query left 3 in it, so it must be set to 2
    // again or the call would take the buffer to be large enough.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(k, "blob", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(small[0], 0x55);
    // A parent of a stored key exists too.
    HKEY parent;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &parent), ERROR_SUCCESS);
    RegCloseKey(parent);
    EXPECT_EQ(RegDeleteValue(k, "blob"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(k, "blob", nullptr, &type, got, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
}

TEST_F(RegistryTest, DeviceOwnedValuesComeFromTheProfileUnlessTheFileHasThem) {
    // Starting from 99 shows that the 0 expected below was really written by the query. The
    // fixture selected the "vga" device, which reports no keyboard.
    uint32_t v = 99;
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Shell", "HasKeyboard", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 0u);
    SelectDevice("qvga-landscape");
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Shell", "HasKeyboard", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, "System\\GDI\\Rotation", "Angle", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, "ControlPanel\\Owner", "Owner"), "");
    // The owner changes without a reload, so the variable is looked up at the time of the query.
    setenv("KABOLTER_OWNER", "Ada Lovelace", 1);
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, "ControlPanel\\Owner", "Owner"), "Ada Lovelace");

    // Each value in the file contradicts its other source: 0 against the landscape device's 1, and
    // "Grace" against the owner variable, which is still set. The file must win both times.
    WriteText("registry.txt", "[HKEY_CURRENT_USER\\Software\\Microsoft\\Shell]\n\"HasKeyboard\"=dword:00000000\n"
                              "[HKEY_CURRENT_USER\\ControlPanel\\Owner]\n\"Owner\"=\"Grace\"\n");
    ReloadRegistry();
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Shell", "HasKeyboard", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(QueryString(HKEY_CURRENT_USER, "ControlPanel\\Owner", "Owner"), "Grace");
    EXPECT_FALSE(ReadText("registry.txt").empty());
}

TEST_F(RegistryTest, CorruptFileIsReadAsEmptyAndNeverWrittenOver) {
    // "zz" is not a hexadecimal number, and that one bad value makes the whole file count as
    // corrupt.
    const std::string damaged = "[HKEY_CURRENT_USER\\Software\\Brindlemox Graphics]\n\"ci asked\"=dword:zz\n";
    WriteText("registry.txt", damaged);
    ReloadRegistry();
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", 0, KEY_READ, &k),
              ERROR_FILE_NOT_FOUND);
    uint32_t disposition;
    // Creating a key would have to save the file, so it is refused with ERROR_BADDB instead of
    // replacing the damaged text.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                             &disposition), ERROR_BADDB);
    // The device's own values are still there.
    uint32_t v = 5;
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Software\\Microsoft\\Shell", "HasKeyboard", &v), ERROR_SUCCESS);
    // The key exists through the device's own values, so it opens even with write access; the
    // refusal comes when a value is set.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Shell", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
    const uint8_t one[4] = {1, 0, 0, 0};
    EXPECT_EQ(RegSetValueEx(k, "HasKeyboard", 0, REG_DWORD, one, 4), ERROR_BADDB);
    RegCloseKey(k);
    EXPECT_EQ(ReadText("registry.txt"), damaged);
}

TEST_F(RegistryTest, MalformedLinesAreCorrupt) {
    const char* bad[] = {
        "\"orphan\"=dword:00000001\n",                          // a value before any key
        "[HKEY_NOWHERE\\X]\n",                                  // not a root
        "[HKEY_CURRENT_USER\\X\n",                              // unclosed key
        "[HKEY_CURRENT_USER\\X]\n\"v\"=dword:123456789\n",     // more than 32 bits
        "[HKEY_CURRENT_USER\\X]\n\"v\"=hex:1,,2\n",
        "[HKEY_CURRENT_USER\\X]\n\"v\"=\"unterminated\n",
        "[HKEY_CURRENT_USER\\X]\nv=dword:1\n",
    };
    for (const char* text : bad) {
        // A well-formed key follows each bad line. Its value must be missing too, which shows that
        // the file is dropped as a whole and not just the bad line.
        WriteText("registry.txt", text + std::string("[HKEY_CURRENT_USER\\Good]\n\"a\"=dword:1\n"));
        ReloadRegistry();
        uint32_t v = 0;
        EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Good", "a", &v), ERROR_FILE_NOT_FOUND) << text;
    }
}

TEST_F(RegistryTest, AWriteThatCannotBeSavedChangesNothing) {
    HKEY k = Create("Software\\Kept");
    const uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_EQ(RegSetValueEx(k, "v", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
    const std::string saved = ReadText("registry.txt");
    // The open key stays usable while the folder changes underneath it, so the next two writes
    // fail when saving and not for want of a key.
    host::SetProgramFolder(Path("gone/").c_str());       // a folder that does not exist
    const uint8_t two[4] = {2, 0, 0, 0};
    EXPECT_EQ(RegSetValueEx(k, "v", 0, REG_DWORD, two, 4), ERROR_WRITE_FAULT);
    // Both kinds of change are tried: replacing "v", which must go back to 1, and adding "w",
    // which must not remain in memory.
    EXPECT_EQ(RegSetValueEx(k, "w", 0, REG_DWORD, two, 4), ERROR_WRITE_FAULT);
    uint32_t v = 0;
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Software\\Kept", "v", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, "Software\\Kept", "w", &v), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    host::SetProgramFolder(m_folder.c_str());
    EXPECT_EQ(ReadText("registry.txt"), saved);
}

TEST_F(RegistryTest, RegKeyKeepsItsKeyWhenAnOpenFails) {
    HKEY k = Create("Software\\Kept");
    const uint8_t seven[4] = {7, 0, 0, 0};
    RegSetValueEx(k, "v", 0, REG_DWORD, seven, 4);
    RegCloseKey(k);
    RegKey key;
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Kept", KEY_READ), ERROR_SUCCESS);
    // The failed open must leave the key on "Software\\Kept", so the query below still finds 7.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "Software\\Missing", KEY_READ), ERROR_FILE_NOT_FOUND);
    uint32_t v = 0;
    EXPECT_EQ(key.QueryDword("v", &v), ERROR_SUCCESS);
    EXPECT_EQ(v, 7u);
    // "Software" exists as the parent of "Kept" but has no value "v" of its own, so the failing
    // query after it proves that the key really moved.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, "Software", KEY_READ), ERROR_SUCCESS);   // closes the old one
    EXPECT_EQ(key.QueryDword("v", &v), ERROR_FILE_NOT_FOUND);
}

} // namespace
