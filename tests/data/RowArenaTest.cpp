// The memory of a record store's rows: slots given back and taken again, rows of their own for
// large ones, the bytes held and lying free, and the memory kept for the next store.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/data/RowArena.h"

namespace {

struct Row {
  char* data;
  size_t size;
  char fill;
};

Row Write(TRowArena& arena, size_t size, char fill) {
  Row row{arena.Allocate(size), size, fill};
  std::memset(row.data, fill, size);
  return row;
}

bool Holds(const Row& row) { return std::string(row.data, row.size) == std::string(row.size, row.fill); }

TEST(RowArenaTest, RowsOfManySizesKeepTheirOwnBytes) {
  TRowArena arena;
  std::vector<Row> rows;
  for (size_t i = 0; i < 2000; ++i) rows.push_back(Write(arena, 1 + (i * 37) % 3000, static_cast<char>('a' + i % 26)));
  for (const Row& row : rows) EXPECT_TRUE(Holds(row));
  for (const Row& row : rows) EXPECT_EQ(reinterpret_cast<uintptr_t>(row.data) % TRowArena::kAlignment, 0u);
  EXPECT_GT(arena.GetFreeBytes(), 0u);  // block ends too small for the row that came next
}

// A slot given back goes to the next row of its size only (sizes rounded up to 8 bytes).
TEST(RowArenaTest, AGivenBackSlotTakesTheNextRowOfItsSize) {
  TRowArena arena;
  Row first = Write(arena, 100, 'a');
  Row second = Write(arena, 40, 'b');
  size_t held = arena.GetHeldBytes();
  size_t free = arena.GetFreeBytes();
  arena.Release(first.data, first.size);
  EXPECT_EQ(arena.GetFreeBytes(), free + 104);
  Row other = Write(arena, 50, 'c');  // another size: a slot of its own
  EXPECT_NE(other.data, first.data);
  Row again = Write(arena, 97, 'd');  // 97 and 100 both take 104 bytes
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(arena.GetFreeBytes(), free);
  EXPECT_EQ(arena.GetHeldBytes(), held);
  EXPECT_TRUE(Holds(second));
  EXPECT_TRUE(Holds(other));
  EXPECT_TRUE(Holds(again));
}

TEST(RowArenaTest, ALargeRowHasMemoryOfItsOwnGivenBackAtOnce) {
  TRowArena arena;
  Row small = Write(arena, 24, 's');
  size_t held = arena.GetHeldBytes();
  Row large = Write(arena, TRowArena::kLargestSlot + 1, 'L');
  EXPECT_EQ(arena.GetHeldBytes(), held + TRowArena::kLargestSlot + TRowArena::kAlignment);
  EXPECT_TRUE(Holds(large));
  arena.Release(large.data, large.size);
  EXPECT_EQ(arena.GetHeldBytes(), held);
  EXPECT_EQ(arena.GetFreeBytes(), 0u);
  EXPECT_TRUE(Holds(small));
}

// Blocks grow up to the largest size, and to what a row needs: the arena holds little more than
// its rows.
TEST(RowArenaTest, BlocksGrowWithTheRows) {
  TRowArena arena;
  Write(arena, 8, 'x');
  EXPECT_EQ(arena.GetHeldBytes(), TRowArena::kFirstBlock);
  Write(arena, TRowArena::kLargestSlot, 'y');  // needs a block of at least its size
  EXPECT_EQ(arena.GetHeldBytes(), TRowArena::kFirstBlock + TRowArena::kLargestSlot);
  EXPECT_EQ(arena.GetFreeBytes(), TRowArena::kFirstBlock - 8);  // the first block's rest
  for (int i = 0; i < 1000; ++i) Write(arena, 4000, 'z');
  size_t rows = 8 + TRowArena::kLargestSlot + 1000 * 4000;
  EXPECT_LE(arena.GetHeldBytes(), rows + 2 * TRowArena::kLargestBlock);
}

// An arena's blocks go with it; a moved arena keeps its rows.
TEST(RowArenaTest, AMovedArenaKeepsItsRows) {
  TRowArena arena;
  std::vector<Row> rows;
  for (int i = 0; i < 100; ++i) rows.push_back(Write(arena, 700, static_cast<char>('A' + i % 26)));
  size_t held = arena.GetHeldBytes();
  TRowArena moved = std::move(arena);
  EXPECT_EQ(moved.GetHeldBytes(), held);
  for (const Row& row : rows) EXPECT_TRUE(Holds(row));
  moved = TRowArena();
  EXPECT_EQ(moved.GetHeldBytes(), 0u);
}

// Memory a closed dataset gave back goes to the next one asking for the same size, and only to
// it: a list of another size must not be handed a block too small or too large for it.
TEST(RowArenaTest, KeptMemoryGoesToTheNextRequestOfItsSizeOnly) {
  const size_t size = kKeptSize + 3 * 8;
  char* given = AllocateKept(size);
  std::memset(given, 'x', size);
  FreeKept(given, size);
  char* other = AllocateKept(size + 8);
  EXPECT_NE(other, given);
  char* again = AllocateKept(size);
  EXPECT_EQ(again, given);
  FreeKept(other, size + 8);
  FreeKept(again, size);
}

}  // namespace
