// The message log: the newest 256 lines, the clock and the time since the last line, clearing.
#include <gtest/gtest.h>

#include <string>

#include "game/app/MessageLog.h"

namespace {

TEST(MessageLog, KeepsTheNewest256LinesStampedWithItsClock) {
  MessageLog log;
  log.Add(nullptr);
  EXPECT_EQ(log.Count(), 0);
  for (int i = 0; i < 300; ++i) {
    log.Add(("line " + std::to_string(i)).c_str());
    log.Advance(0.5f);
  }
  ASSERT_EQ(log.Count(), MessageLog::kMaxLines);
  EXPECT_STREQ(log.Line(0)->text.c_str(), "line 44");
  EXPECT_STREQ(log.Line(255)->text.c_str(), "line 299");
  EXPECT_FLOAT_EQ(log.Line(255)->time, 149.5f);
  EXPECT_FLOAT_EQ(log.SinceLastLine(), 0.5f);
  EXPECT_EQ(log.Line(256), nullptr);
  EXPECT_EQ(log.Line(-1), nullptr);
  log.Clear();
  EXPECT_EQ(log.Count(), 0);
  EXPECT_FLOAT_EQ(log.Clock(), 0.0f);
}

}  // namespace
