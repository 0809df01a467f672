// RegistryHelper over the registry file: the key is made when missing, values go to the file the game reads, and a
// value of the wrong type is refused.
#include <gtest/gtest.h>

#include "COMMON/RegistryHelper.h"
#include "host/HeadlessTestHost.h"

namespace {

// Takes RegistryHelper through create, write, query and close, and compares what it reports with
// what registry.txt holds. A test that writes the file itself, or wants to see what was really
// stored, calls host::ReloadRegistry before going on. The failing cases check that an error leaves
// the earlier state alone: the key already held, or the caller's variable.
class RegistryHelperTest : public HeadlessTestHost {};

TEST_F(RegistryHelperTest, CreateMakesTheKeyAndSetDwordWritesTheFile) {
    RegistryHelper key;
    EXPECT_FALSE(key.IsOpen());
    uint32_t disposition = 0;
    ASSERT_EQ(key.Create(host::HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", nullptr, 0, host::KEY_ALL_ACCESS,
                         nullptr, &disposition), host::ERROR_SUCCESS);
    EXPECT_EQ(disposition, host::REG_CREATED_NEW_KEY);
    ASSERT_EQ(key.SetDword("ci asked", 0x6B000001u), host::ERROR_SUCCESS);
    uint32_t value = 0;
    // The name is written in lower case and asked for in upper case, so lookup must ignore case.
    ASSERT_EQ(key.QueryDword("CI ASKED", &value), host::ERROR_SUCCESS);
    EXPECT_EQ(value, 0x6B000001u);
    EXPECT_EQ(key.Close(), host::ERROR_SUCCESS);
    EXPECT_FALSE(key.IsOpen());
    // Closing a helper that holds no key succeeds too, so Close may be repeated.
    EXPECT_EQ(key.Close(), host::ERROR_SUCCESS);

    // Read back from the file, as the game would see it.
    host::ReloadRegistry();
    RegistryHelper again;
    ASSERT_EQ(again.Create(host::HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", nullptr, 0, host::KEY_READ,
                           nullptr, &disposition), host::ERROR_SUCCESS);
    EXPECT_EQ(disposition, host::REG_OPENED_EXISTING_KEY);
    // Cleared because it still holds the number from the first query, which would hide a read that
    // stored nothing.
    value = 0;
    EXPECT_EQ(again.QueryDword("ci asked", &value), host::ERROR_SUCCESS);
    EXPECT_EQ(value, 0x6B000001u);
    EXPECT_EQ(again.QueryDword("missing", &value), host::ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryHelperTest, AFailedCreateKeepsTheKeyHeldBefore) {
    RegistryHelper key;
    ASSERT_EQ(key.Create(host::HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", nullptr, 0, host::KEY_ALL_ACCESS,
                         nullptr, nullptr), host::ERROR_SUCCESS);
    // A damaged registry file cannot take a new key.
    WriteText("registry.txt", "[HKEY_CURRENT_USER\\Software\\Brindlemox Graphics]\n\"x\"=dword:00000001\n"
                              "this line is damaged\n");
    host::ReloadRegistry();
    EXPECT_NE(key.Create(host::HKEY_CURRENT_USER, "Software\\Other", nullptr, 0, host::KEY_ALL_ACCESS, nullptr,
                         nullptr), host::ERROR_SUCCESS);
    // The helper still holds the first key, since a failed Create must not drop it.
    EXPECT_TRUE(key.IsOpen());
    // Holding a key does not make writing possible: the file is still damaged, so the error has to
    // reach the caller.
    EXPECT_NE(key.SetDword("ci asked", 1), host::ERROR_SUCCESS);
}

#if defined(NDEBUG)
TEST_F(RegistryHelperTest, ValuesOfAnotherTypeAreRefused) {
    WriteText("registry.txt", "[HKEY_CURRENT_USER\\Software\\Brindlemox Graphics]\n\"ci asked\"=\"yesterday\"\n");
    host::ReloadRegistry();
    RegistryHelper key;
    ASSERT_EQ(key.Create(host::HKEY_CURRENT_USER, "Software\\Brindlemox Graphics", nullptr, 0, host::KEY_ALL_ACCESS,
                         nullptr, nullptr), host::ERROR_SUCCESS);
    // 7 is a marker: the refused query must leave it unchanged.
    uint32_t value = 7;
    EXPECT_NE(key.QueryDword("ci asked", &value), host::ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    // This helper never had a Create, so there is no key to write to and SetDword must fail.
    RegistryHelper none;
    EXPECT_NE(none.SetDword("ci asked", 1), host::ERROR_SUCCESS);
}
#endif

} // namespace
