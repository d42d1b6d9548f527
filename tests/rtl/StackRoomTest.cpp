// The room left on a thread's stack shrinks as calls go deeper, and is told on other threads too.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/rtl/StackRoom.h"

namespace {

// The room seen Depth calls further down, each call holding a frame of its own.
[[gnu::noinline]] size_t RoomBelow(int Depth) {
  volatile char frame[256] = {};
  if (Depth == 0) return StackRoomLeft() + frame[0];
  return RoomBelow(Depth - 1) + frame[1];
}

}  // namespace

TEST(StackRoomTest, TheRoomShrinksAsCallsGoDeeper) {
  const size_t size = StackSize();
  ASSERT_GT(size, 0u);
  const size_t here = StackRoomLeft();
  const size_t deeper = RoomBelow(40);
  ASSERT_NE(here, SIZE_MAX);
  ASSERT_NE(deeper, SIZE_MAX);
  EXPECT_LT(here, size);
  EXPECT_LT(deeper, here);
  EXPECT_GE(here - deeper, 40u * 256u);
}

TEST(StackRoomTest, AnotherThreadTellsItsOwnStack) {
  size_t room = 0, size = 0;
  std::thread([&] {
    room = StackRoomLeft();
    size = StackSize();
  }).join();
  ASSERT_GT(size, 0u);
  EXPECT_LT(room, size);
}
