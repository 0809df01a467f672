// ControlMap: key names, the action keys and the "controls.dat" record, damaged records included.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/gui/ControlMap.h"

namespace {

void Put32(std::vector<uint8_t>& out, int32_t v) {
  // Lowest byte first; the cast to unsigned makes -1 come out as four 0xFF bytes.
  for (int i = 0; i < 4; ++i)
    out.push_back((uint8_t)((uint32_t)v >> (8 * i)));
}

// The layout is version, key count, keys, flag count, flags, all 32-bit. The counts are separate,
// so a test can make them differ. Four of each take 4 + 4 + 16 + 4 + 16 = 44 bytes.
std::vector<uint8_t> Record(uint32_t version, const std::vector<int32_t>& keys, const std::vector<int32_t>& flags) {
  std::vector<uint8_t> out;
  Put32(out, (int32_t)version);
  Put32(out, (int32_t)keys.size());
  for (int32_t k : keys)
    Put32(out, k);
  Put32(out, (int32_t)flags.size());
  for (int32_t f : flags)
    Put32(out, f);
  return out;
}

// Returns the number of bytes read, or a negative value when the record is refused.
int Load(ControlMap& map, std::vector<uint8_t> bytes) {
  return map.TransferBuffer(bytes.data(), (uint32_t)bytes.size(), Stream::Read);
}

// Action i gets key 100 + i and only action 0 is fixed, so a test can recognise an untouched
// table.
void AddActions(ControlMap& map, int n) {
  for (int i = 0; i < n; ++i)
    ASSERT_TRUE(map.AddAction("action", 100 + i, i == 0 ? kControlFixed : 0));
}

}  // namespace

TEST(ControlMapTest, KeyNamesFallBackToCharacterOrHex) {
  ControlMap map;
  // 33 and 126 are the outermost codes shown as characters here; their neighbours 32 and 127
  // already fall back to hex.
  struct Case { int32_t key; const char* name; } cases[] = {
      {65, "A"}, {13, "0x0d"}, {200, "0xc8"}, {32, "0x20"}, {126, "~"}, {127, "0x7f"}, {33, "!"}};
  for (const Case& c : cases)
    EXPECT_STREQ(map.KeyName(c.key).c_str(), c.name) << c.key;
}

TEST(ControlMapTest, TableNameWinsEvenBelow33AndNumericNamesShowDecimals) {
  ControlMap map;
  map.AddKeyName(13, "Enter");
  // An empty name counts as none, so 65 still shows its character.
  map.AddKeyName(65, "");
  EXPECT_STREQ(map.KeyName(13).c_str(), "Enter");
  EXPECT_STREQ(map.KeyName(65).c_str(), "A");
  map.m_numericNames = 1;
  EXPECT_STREQ(map.KeyName(66).c_str(), "66");
}

TEST(ControlMapTest, ActionKeyOutsideTheTableReadsNoKey) {
  ControlMap map;
  AddActions(map, 3);
  EXPECT_EQ(map.ActionKey(2), 102);
  EXPECT_EQ(map.ActionKey(3), 0);
  EXPECT_EQ(map.ActionKey(-1), 0);
  EXPECT_EQ(map.ActionIndexForKey(101), 1);
  EXPECT_EQ(map.ActionIndexForKey(7), -1);
  EXPECT_EQ(map.ActionNameForKey(7), nullptr);
}

TEST(ControlMapTest, SavingFourActionsWrites44BytesThatReadBack) {
  ControlMap map;
  AddActions(map, 4);
  EXPECT_EQ(map.SerializedSize(), 44u);
  std::vector<uint8_t> bytes(44);
  ASSERT_EQ(map.TransferBuffer(bytes.data(), 44, Stream::Write), 44);
  EXPECT_EQ(bytes, Record(1, {100, 101, 102, 103}, {1, 0, 0, 0}));

  ControlMap other;
  AddActions(other, 4);
  // Without this line the 102 set by AddActions would satisfy the last check even if the load
  // changed nothing.
  other.m_actionKeys[2] = -1;
  EXPECT_EQ(Load(other, bytes), 44);
  EXPECT_EQ(other.ActionKey(2), 102);
}

TEST(ControlMapTest, ShortOlderRecordPadsNewActions) {
  ControlMap map;
  AddActions(map, 5);
  ASSERT_EQ(Load(map, Record(1, {7, 8, 9}, {1})), 4 + 4 + 12 + 4 + 4);
  // Missing keys become -1, not the 103 and 104 set by AddActions, and missing flags become 0.
  // Each list is padded from its own count, here three keys and one flag.
  const int32_t keys[] = {7, 8, 9, -1, -1};
  const int32_t flags[] = {1, 0, 0, 0, 0};
  ASSERT_EQ(map.m_actionKeys.Count(), 5);
  ASSERT_EQ(map.m_actionFlags.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(map.m_actionKeys[i], keys[i]) << i;
    EXPECT_EQ(map.m_actionFlags[i], flags[i]) << i;
  }
}

TEST(ControlMapTest, LongerRecordKeepsExtraEntries) {
  ControlMap map;
  AddActions(map, 2);
  ASSERT_GT(Load(map, Record(1, {7, 8, 9}, {0, 0, 0})), 0);
  EXPECT_EQ(map.m_actionKeys.Count(), 3);
}

// A record the map cannot use fails and leaves every key as the game set it up.
TEST(ControlMapTest, DamagedRecordsFailAndKeepTheTable) {
  std::vector<uint8_t> truncatedFlags = Record(1, {7, 8, 9}, {1, 1, 1});
  // One byte of the last flag remains while the keys are whole, so the keys must not replace the
  // table before the flags have been read.
  truncatedFlags.resize(truncatedFlags.size() - 3);
  std::vector<uint8_t> hugeCount = Record(1, {}, {});
  // Makes the key count 0x7FFFFFFF, whose size in bytes does not fit in 32 bits, so a wrapped
  // product could slip past a length check.
  hugeCount[4] = 0xFF, hugeCount[5] = 0xFF, hugeCount[6] = 0xFF, hugeCount[7] = 0x7F;
  struct Case { const char* name; std::vector<uint8_t> bytes; } cases[] = {
      {"version 2", Record(2, {7, 8, 9}, {0, 0, 0})},
      {"flags cut short", truncatedFlags},
      {"key count past the end", hugeCount},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    ControlMap map;
    AddActions(map, 3);
    EXPECT_LT(Load(map, c.bytes), 0) << c.name;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(map.ActionKey(i), 100 + i) << c.name;
    EXPECT_EQ(map.m_actionFlags[0], kControlFixed) << c.name;
  }
}
