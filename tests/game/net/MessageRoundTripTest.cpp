// Every message type built from a record and read back by its reader gives the record again, field by field: for
// blocks of plain, extreme and pseudo-random values (the fuzz target runs the same round trips on its inputs).
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/net/MessageRoundTrip.h"

namespace {

TEST(MessageRoundTrip, EveryMessageTypeReadsBackWhatWasBuilt) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {{"no bytes: every value 0", {}},
                             {"every byte 0xFF", std::vector<uint8_t>(4096, 0xFF)},
                             {"every byte 0x80", std::vector<uint8_t>(4096, 0x80)},
                             {"every byte 0x7F", std::vector<uint8_t>(4096, 0x7F)}};
  uint32_t x = 12345;
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> block(1 + i * 37 % 8192);
    for (uint8_t& b : block) {
      x = x * 1103515245u + 12345u;
      b = (uint8_t)(x >> 23);
    }
    cases.push_back({"pseudo-random block", block});
  }
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(roundtrip::RoundTripEveryMessage(cases[i].bytes.data(), cases[i].bytes.size()), "")
        << cases[i].name << " (case " << i << ")";
}

}  // namespace
