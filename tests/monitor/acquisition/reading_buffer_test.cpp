/*
 * Tests a buffer that gives readings by age, 0 being the newest. Readings are kept in blocks, so a
 * reading keeps its address while later ones are pushed. Dropping the oldest readings frees blocks
 * once they are empty, and Clear leaves a single empty block.
 */
#include "monitor/core/acquisition/reading_buffer.h"

#include <gtest/gtest.h>

namespace monitor {

namespace {

// Puts the push index in temperature, so the reading expected at an age is the newest index minus
// that age.
Reading Numbered(int n) {
  Reading r;
  r.temperature = n;
  return r;
}

}  // namespace

TEST(ReadingBuffer, AgesBlocksAndStableAddresses) {
  ReadingBuffer buffer;
  EXPECT_EQ(buffer.Size(), 0);
  EXPECT_EQ(buffer.BlockCount(), 1);
  for (int i = 0; i < 256; ++i) buffer.PushBack(Numbered(i));
  EXPECT_EQ(buffer.Size(), 256);
  // 256 readings fill the first block, and a second, empty block is already open for the next
  // push.
  EXPECT_EQ(buffer.BlockCount(), 2);
  EXPECT_EQ(buffer.At(255)->temperature, 0);
  EXPECT_EQ(buffer.At(0)->temperature, 255);

  const Reading* first = buffer.At(255);
  for (int i = 256; i < 1000; ++i) buffer.PushBack(Numbered(i));
  EXPECT_EQ(buffer.At(999), first);  // never moved
  for (int age = 0; age < 1000; ++age) {
    ASSERT_EQ(buffer.At(age)->temperature, 999 - age) << age;
  }
}

TEST(ReadingBuffer, DroppingFreesWholeBlocks) {
  ReadingBuffer buffer;
  for (int i = 0; i < 512; ++i) buffer.PushBack(Numbered(i));
  EXPECT_EQ(buffer.BlockCount(), 3);  // an empty newest block and two full ones
  const Reading* survivor = buffer.At(0);
  for (int i = 0; i < 256; ++i) buffer.DropOldest();
  EXPECT_EQ(buffer.Size(), 256);
  EXPECT_EQ(buffer.BlockCount(), 2);
  EXPECT_EQ(buffer.At(255)->temperature, 256);
  EXPECT_EQ(buffer.At(0), survivor);

  // Dropping and pushing across block edges keeps the order.
  for (int i = 0; i < 300; ++i) buffer.PushBack(Numbered(512 + i));
  for (int i = 0; i < 400; ++i) buffer.DropOldest();
  ASSERT_EQ(buffer.Size(), 156);
  // Worked count: 256 readings are left (256..511), 300 more are pushed (up to 811) for 556, and
  // dropping 400 leaves 156 with 811 the newest.
  for (int age = 0; age < 156; ++age) ASSERT_EQ(buffer.At(age)->temperature, 811 - age);
}

TEST(ReadingBuffer, ClearLeavesOneEmptyBlock) {
  ReadingBuffer buffer;
  for (int i = 0; i < 700; ++i) buffer.PushBack(Numbered(i));
  buffer.DropOldest();
  buffer.Clear();
  EXPECT_EQ(buffer.Size(), 0);
  EXPECT_EQ(buffer.BlockCount(), 1);
  buffer.PushBack(Numbered(7));
  EXPECT_EQ(buffer.At(0)->temperature, 7);
}

}  // namespace monitor
