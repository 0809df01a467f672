// HighScoreTable: ordered inserts with ties, running totals, trimming and the stored record.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/HighScoreTable.h"

namespace {

// Tests a score table kept as two parallel lists, names and values, ordered from the highest value
// down. Fill inserts entries one by one, and Values copies the value list so that a whole order
// can be compared at once. Insert adds a new entry, while AddToTotal raises the one with the same
// name. The last two tests pass the table through its byte record, both intact and damaged.
std::vector<int32_t> Values(const HighScoreTable& t) {
  return std::vector<int32_t>(t.m_values.begin(), t.m_values.end());
}

void Fill(HighScoreTable& t, const std::vector<std::pair<const char*, int32_t>>& entries) {
  for (const auto& e : entries)
    t.Insert(e.first, e.second);
}

}  // namespace

TEST(HighScoreTableTest, InsertGoesAheadOfEqualValues) {
  HighScoreTable t;
  Fill(t, {{"a", 800}, {"b", 500}, {"c", 300}});
  // The new 500 lands at index 1 and pushes the older 500 to index 2.
  t.Insert("new", 500);
  EXPECT_EQ(Values(t), (std::vector<int32_t>{800, 500, 500, 300}));
  EXPECT_STREQ(t.m_names[1].c_str(), "new");
  EXPECT_STREQ(t.m_names[2].c_str(), "b");
}

// The eight values run from 200 to 900. A 50 falls off the full table at once, while 250 pushes
// out the 200; names and values must be trimmed together.
TEST(HighScoreTableTest, InsertTrimsAtTheMaximum) {
  HighScoreTable t;
  t.SetMaxCount(8);
  for (int i = 0; i < 8; ++i)
    t.Insert("p", 100 * (i + 2));
  t.Insert("low", 50);
  EXPECT_EQ(t.Count(), 8);
  EXPECT_EQ(t.m_values[7], 200);
  t.Insert("mid", 250);
  EXPECT_EQ(t.Count(), 8);
  EXPECT_EQ(t.m_values[7], 250);
  EXPECT_EQ(t.m_names.Count(), 8);
}

TEST(HighScoreTableTest, ZeroOrNegativeChangesNothing) {
  HighScoreTable t;
  Fill(t, {{"a", 5}});
  t.Insert("b", 0);
  t.Insert("b", -3);
  t.AddToTotal("a", 0);
  t.AddToTotal("c", -1);
  EXPECT_EQ(Values(t), (std::vector<int32_t>{5}));
}

TEST(HighScoreTableTest, AddToTotalMovesTheEntryUp) {
  HighScoreTable t;
  t.AddToTotal("x", 7);
  t.AddToTotal("y", 6);
  t.AddToTotal("z", 5);
  // z grows from 5 to 8 and passes both 7 and 6, so its name has to move with its value.
  t.AddToTotal("z", 3);
  EXPECT_EQ(Values(t), (std::vector<int32_t>{8, 7, 6}));
  EXPECT_STREQ(t.m_names[0].c_str(), "z");
  EXPECT_STREQ(t.m_names[1].c_str(), "x");
  t.AddToTotal("w", 1);
  EXPECT_STREQ(t.m_names[3].c_str(), "w");
}

TEST(HighScoreTableTest, RecordLengthAndRoundTrip) {
  HighScoreTable t;
  Fill(t, {{"Ann", 300}, {"Bo", 200}});
  // Two leading words take 8 bytes; the names take a word plus 4 and 3 bytes with their
  // terminating zeros; the values take a word plus two of 4 bytes. That makes 8 + 11 + 12 = 31.
  const uint32_t size = 4 + 4 + (4 + 4 + 3) + (4 + 8);
  ASSERT_EQ(t.SerializedSize(), size);
  std::vector<uint8_t> bytes(size);
  ASSERT_EQ(t.TransferBuffer(bytes.data(), size, Stream::Write), (int)size);

  HighScoreTable back;
  // A smaller maximum trims the entries, but the whole record must still be consumed so that
  // whatever follows it is read from the right place.
  back.SetMaxCount(1);
  ASSERT_EQ(back.TransferBuffer(bytes.data(), size, Stream::Read), (int)size);
  EXPECT_EQ(Values(back), (std::vector<int32_t>{300}));
  EXPECT_STREQ(back.m_names[0].c_str(), "Ann");
}

// The table sits in the middle of "settings.dat": a table it cannot read must fail the record.
TEST(HighScoreTableTest, RejectedOrShortRecordFailsAndKeepsEntries) {
  HighScoreTable source;
  Fill(source, {{"Ann", 300}, {"Bo", 200}});
  std::vector<uint8_t> good(source.SerializedSize());
  source.TransferBuffer(good.data(), (uint32_t)good.size(), Stream::Write);
  std::vector<uint8_t> version2 = good;
  version2[0] = 2;
  // The cut falls inside the last value, after everything else could be read. Since the old entry
  // must survive, nothing may be replaced before the whole record has been read.
  std::vector<uint8_t> cut(good.begin(), good.end() - 2);
  for (const std::vector<uint8_t>* bytes : {&version2, &cut}) {
    HighScoreTable t;
    Fill(t, {{"keep", 9}});
    std::vector<uint8_t> copy = *bytes;
    EXPECT_LT(t.TransferBuffer(copy.data(), (uint32_t)copy.size(), Stream::Read), 0);
    EXPECT_EQ(Values(t), (std::vector<int32_t>{9}));
    EXPECT_EQ(t.m_names.Count(), 1);
  }
}
