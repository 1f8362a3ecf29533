/*
 * Checks that loading a saved conversion state is all or nothing for the reader it is loaded into.
 * For each kind of reader, one instance takes hand-built counters and is saved inside a state.
 * That state, one byte short, then goes to a fresh instance, whose own counter image must stay the
 * same. Loading the complete state into that same instance must then succeed, which shows that the
 * missing byte alone caused the refusal.
 */
#include "Components/Brevin/qc/QCConversionState.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

std::string countersOf(IQrdRead& reader) {
  // Save is given no length, so the buffer must already have the size that GetSize reports.
  std::string image(reader.GetSize(), '\0');
  reader.Save(reinterpret_cast<unsigned char*>(image.data()));
  return image;
}

void putU32(std::string& out, std::uint32_t value) {
  // Low byte first: 142 becomes 8E 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

struct ReaderCase {
  const char* name;
  std::function<std::unique_ptr<IQrdRead>()> make;
  std::string foreignCounters;  // what another conversion's reader had counted
};

std::string olderCounters() {
  std::string image;
  putU32(image, 1);
  putU32(image, 3);
  for (std::uint32_t i = 0; i < 6; ++i) putU32(image, 10 + i);
  return image;
}

std::string newerCounters() {
  std::string image;
  putU32(image, 2);
  putU32(image, 2);
  // Each type takes three words, so the image has 8 + 2 * 12 = 32 bytes.
  for (std::uint32_t type : {101u, 142u}) {
    putU32(image, type);
    putU32(image, 7);
    putU32(image, 1);
  }
  return image;
}

}  // namespace

// A state cut short after its record counters is refused, and the reader keeps exactly the
// counters it had: none of the state's counters may stay behind in it.
TEST(QCConversionState, ARefusedStateLeavesTheReadersCountersAsTheyWere) {
  const ReaderCase cases[] = {
      {"older reader without counters", [] { return std::make_unique<CQrdRead>(nullptr, 0); }, olderCounters()},
      {"older reader counting", [] { return std::make_unique<CQrdRead>(nullptr, 1); }, olderCounters()},
      {"newer reader", [] { return std::make_unique<CQrd4Read>(nullptr, 1); }, newerCounters()},
  };
  for (const ReaderCase& c : cases) {
    std::unique_ptr<IQrdRead> other = c.make();
    ASSERT_TRUE(other->Load(reinterpret_cast<const unsigned char*>(c.foreignCounters.data()), c.foreignCounters.size()))
        << c.name;
    const std::string whole = CQCConversionState().Save(*other);
    std::unique_ptr<IQrdRead> reader = c.make();
    // Taken before the first Load, as the refused load is measured against it.
    const std::string before = countersOf(*reader);

    CQCConversionState state;
    EXPECT_EQ(state.Load(whole.substr(0, whole.size() - 1), *reader), 0) << c.name;
    EXPECT_EQ(countersOf(*reader), before) << c.name;

    EXPECT_EQ(state.Load(whole, *reader), 1) << c.name;
    EXPECT_EQ(countersOf(*reader), countersOf(*other)) << c.name;
  }
}
