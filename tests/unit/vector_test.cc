#include "syntax/vector.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>

#include "core_text.h"
#include "syntax/strings.h"

namespace tellwise {
namespace {

// Appending one of the array's own records while the array grows: the
// record is read from where growth moved it, not from the freed buffer.
TEST(Vector, AppendsItsOwnRecordWhileGrowing) {
  Vector<String> texts;
  texts.push_back(String("a text longer than the inline buffer"));
  for (std::size_t round = 0; round < 40; ++round) {
    const std::size_t last = texts.size() - 1;
    switch (round % 3) {
      case 0: texts.push_back(texts[last]); break;
      case 1: texts.push_back(std::move(texts[last])); break;
      default: texts.emplace_back(texts[last]); break;
    }
  }
  ASSERT_EQ(texts.size(), 41u);
  // Every record but those moved from (each third, from the second on)
  // holds the text.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i % 3 == 1 && i + 1 < texts.size()) continue;
    EXPECT_EQ(texts[i], "a text longer than the inline buffer") << i;
  }
}

// A record whose copy throws on the third copy made.
struct Fragile {
  static int copies;
  String text{"a text longer than the inline buffer"};
  Fragile() = default;
  Fragile(const Fragile& other) : text(other.text) {
    if (++copies == 3) throw std::runtime_error("copy failed");
  }
};
int Fragile::copies = 0;
}  // namespace
// A String and a counter: nothing points into it.
TELLWISE_RELOCATABLE(Fragile);
namespace {

// A fill or copy that throws half-way destroys what it made (the
// sanitizer run's leak check sees a record left behind).
TEST(Vector, FillThatThrowsHalfWayDestroysWhatItMade) {
  const Fragile model;
  Fragile::copies = 0;
  EXPECT_THROW((Vector<Fragile>(5, model)), std::runtime_error);
  Fragile::copies = 0;
  const Vector<Fragile> two(2, model);
  Fragile::copies = 1;
  EXPECT_THROW(Vector<Fragile>{two}, std::runtime_error);
  Vector<Fragile> one(1, model);
  Fragile::copies = 1;
  EXPECT_THROW(one = two, std::runtime_error);
}

TEST(Vector, ResizeShortensAndLengthens) {
  Vector<String> texts{String("one"), String("two"), String("three")};
  texts.resize(1);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "one");
  texts.resize(3);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[2], "");
  Vector<String> other;
  other.swap(texts);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(other.size(), 3u);
}

// A move assignment takes the other array's records and leaves it empty;
// the records held before are dropped (the sanitizer run's leak check sees
// one left behind), and moving an array into itself keeps its records.
TEST(Vector, MoveAssignmentTakesTheRecordsAndDropsTheOld) {
  Vector<String> texts{String("a text longer than the inline buffer")};
  Vector<String> other{String("another text longer than the inline buffer"), String("b")};
  texts = std::move(other);
  EXPECT_TRUE(other.empty());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "another text longer than the inline buffer");
  Vector<String>& same = texts;
  texts = std::move(same);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1], "b");
  other.push_back(String("c"));
  EXPECT_EQ(other.size(), 1u);
}

// Records moved over by their bytes keep their heap texts; the array moved
// from is left empty and takes records again.
TEST(Vector, AppendMovedTakesTheOtherArraysRecords) {
  Vector<String> texts{String("a")};
  Vector<String> other{String("a text longer than the inline buffer"), String("b")};
  for (int round = 0; round < 2; ++round) {
    texts.append_moved(other);
    EXPECT_TRUE(other.empty());
    other.push_back(String("another text longer than the inline buffer"));
  }
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], "a text longer than the inline buffer");
  EXPECT_EQ(texts[2], "b");
  EXPECT_EQ(texts[3], "another text longer than the inline buffer");
  ASSERT_EQ(other.size(), 1u);
  Vector<String> none;
  texts.append_moved(none);
  EXPECT_EQ(texts.size(), 4u);
}

}  // namespace
}  // namespace tellwise
