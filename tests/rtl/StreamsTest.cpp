#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/testing/TempFolder.h"

namespace {

String ReadAll(TStream& stream) {
  String s(static_cast<size_t>(stream.GetSize() - stream.GetPosition()), '\0');
  stream.ReadBuffer(s.data(), static_cast<Integer>(s.size()));
  return s;
}

template <class E>
String MessageOf(const std::function<void()>& op) {
  try {
    op();
  } catch (const E& e) {
    return e.GetMessage();
  }
  return "no exception";
}

}  // namespace

TEST(MemoryStream, WriteSeekReadAndGrowWithZeros) {
  TMemoryStream s;
  s.WriteBuffer("hello", 5);
  EXPECT_EQ(s.GetPosition(), 5);
  EXPECT_EQ(s.Seek(-2, soFromEnd), 3);
  s.WriteBuffer("P!", 2);
  EXPECT_EQ(s.Seek(2, soFromCurrent), 7);
  s.WriteBuffer("x", 1);  // past the end: the gap is zeros
  EXPECT_EQ(s.GetSize(), 8);
  s.SetPosition(0);
  EXPECT_EQ(ReadAll(s), String("helP!\0\0x", 8));
  EXPECT_EQ(std::memcmp(s.GetMemory(), "helP!", 5), 0);

  s.SetSize(3);
  EXPECT_EQ(s.GetPosition(), 3);
  char buffer[4];
  EXPECT_EQ(s.Read(buffer, 4), 0);  // at the end
  s.Clear();
  EXPECT_EQ(s.GetSize(), 0);
  EXPECT_EQ(s.GetPosition(), 0);
}

TEST(MemoryStream, ShortReadAndBadSeeksRaise) {
  TStringStream s("abc");
  char buffer[8];
  EXPECT_EQ(s.Read(buffer, 8), 3);  // a plain Read just returns fewer bytes
  s.SetPosition(1);
  EXPECT_EQ(MessageOf<EReadError>([&] { s.ReadBuffer(buffer, 3); }), "Stream read error");
  EXPECT_EQ(MessageOf<EStreamError>([&] { s.Seek(-1, soBeginning); }), "Invalid stream position (-1)");
  EXPECT_EQ(MessageOf<EStreamError>([&] { s.Seek(0, static_cast<TSeekOrigin>(7)); }), "Invalid seek origin (7)");
  EXPECT_EQ(MessageOf<EStreamError>([&] { s.CopyFrom(&s, -1); }), "Invalid copy count (-1)");
}

// A position so far out that it and the bytes after it pass the largest position: a write there
// fails as any write past the largest block does, and a seek there is refused; the stream stays as
// it was.
TEST(MemoryStream, AWriteOrSeekPastTheLargestPositionRaisesAndKeepsTheStream) {
  constexpr Int64 kLast = std::numeric_limits<Int64>::max();
  struct TCase {
    const char* name;
    Int64 at;
    std::function<void(TMemoryStream&)> op;
    String message;
  };
  const TCase cases[] = {
      {"a write of two bytes at the last position but one", kLast - 1, [](TMemoryStream& s) { s.Write("xy", 2); },
       "Out of memory while expanding memory stream"},
      {"a write of the most bytes at the last position", kLast,
       [](TMemoryStream& s) {
         std::vector<char> bytes(std::numeric_limits<Integer>::max() / 1024);
         s.Write(bytes.data(), static_cast<Integer>(bytes.size()));
       },
       "Out of memory while expanding memory stream"},
      {"a seek one past the last position", kLast, [](TMemoryStream& s) { s.Seek(1, soCurrent); },
       "Invalid stream position (1)"},
      {"a seek from the end past the last position", 0, [](TMemoryStream& s) { s.Seek(kLast, soEnd); },
       "Invalid stream position (9223372036854775807)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.Seek(c.at, soBeginning);
    EXPECT_EQ(MessageOf<EStreamError>([&] { c.op(s); }), c.message);
    EXPECT_EQ(s.GetPosition(), c.at);
    EXPECT_EQ(s.GetSize(), 3);
    EXPECT_EQ(s.GetCapacity(), 8192);
    EXPECT_EQ(std::memcmp(s.GetMemory(), "abc", 3), 0);
  }
}

// A source that fails part-way through a load leaves the stream as it was, its bytes, size and
// position; the next load works.
TEST(MemoryStream, ALoadWhoseSourceFailsKeepsTheStream) {
  struct TBreakingStream : TMemoryStream {
    bool broken = true;
    Integer Read(void* Buffer, Integer Count) override {
      if (broken) throw EReadError("Stream read error");
      return TMemoryStream::Read(Buffer, Count);
    }
  } source;
  source.WriteBuffer("hello, world", 12);
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  s.SetPosition(1);
  EXPECT_EQ(MessageOf<EReadError>([&] { s.LoadFromStream(&source); }), "Stream read error");
  EXPECT_EQ(s.GetSize(), 3);
  EXPECT_EQ(s.GetPosition(), 1);
  EXPECT_EQ(s.GetCapacity(), 8192);
  EXPECT_EQ(std::memcmp(s.GetMemory(), "abc", 3), 0);
  source.broken = false;
  s.LoadFromStream(&source);
  EXPECT_EQ(s.GetPosition(), 0);
  EXPECT_EQ(ReadAll(s), "hello, world");
}

TEST(StringStream, DataStringFollowsWrites) {
  TStringStream s("中文");
  EXPECT_EQ(s.GetSize(), 6);
  s.Seek(0, soEnd);
  s.WriteBuffer("!", 1);
  EXPECT_EQ(s.GetDataString(), "中文!");
}

TEST(Stream, CopyFromCopiesPartOrWhole) {
  TStringStream source("0123456789");
  TMemoryStream target;
  source.SetPosition(2);
  EXPECT_EQ(target.CopyFrom(&source, 3), 3);
  EXPECT_EQ(source.GetPosition(), 5);
  EXPECT_EQ(target.CopyFrom(&source, 0), 10);  // 0: the whole source from its start
  target.SetPosition(0);
  EXPECT_EQ(ReadAll(target), "2340123456789");
  source.SetPosition(8);
  EXPECT_THROW(target.CopyFrom(&source, 5), EReadError);
}

class FileStreams : public TTempFolderTest {};

TEST_F(FileStreams, RoundTripThroughFileAndMemory) {
  std::vector<Byte> bytes(200000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<Byte>(i * 7);
  {
    TFileStream file(Path("data.bin"), fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    EXPECT_EQ(file.GetSize(), 200000);
  }
  TMemoryStream memory;
  memory.LoadFromFile(Path("data.bin"));
  ASSERT_EQ(memory.GetSize(), 200000);
  EXPECT_EQ(std::memcmp(memory.GetMemory(), bytes.data(), bytes.size()), 0);
  memory.SaveToFile(Path("copy.bin"));

  TFileStream copy(Path("copy.bin"), fmOpenReadWrite);
  EXPECT_EQ(copy.Seek(-10, soEnd), 199990);
  Byte last[10];
  copy.ReadBuffer(last, 10);
  EXPECT_EQ(std::memcmp(last, bytes.data() + 199990, 10), 0);
  copy.SetSize(5);
  EXPECT_EQ(copy.GetSize(), 5);
  EXPECT_EQ(copy.GetPosition(), 5);
}

TEST_F(FileStreams, CreateEmptiesAnExistingFile) {
  { TFileStream(Path("f"), fmCreate).WriteBuffer("old contents", 12); }
  TFileStream again(Path("f"), fmCreate);
  EXPECT_EQ(again.GetSize(), 0);
}

TEST_F(FileStreams, OpenAndCreateErrorsNameTheFileAndTheReason) {
  EXPECT_EQ(MessageOf<EFOpenError>([&] { TFileStream(Path("missing.txt"), fmOpenRead); }),
            "Cannot open file \"" + Path("missing.txt") + "\". No such file or directory");
  EXPECT_EQ(MessageOf<EFCreateError>([&] { TFileStream(Path("no/dir/x.txt"), fmCreate); }),
            "Cannot create file \"" + Path("no/dir/x.txt") + "\". No such file or directory");
}

TEST_F(FileStreams, WritingAReadOnlyStreamRaisesWithTheReason) {
  { TFileStream(Path("r"), fmCreate); }
  TFileStream file(Path("r"), fmOpenRead);
  EXPECT_EQ(MessageOf<EWriteError>([&] { file.Write("x", 1); }), "Stream write error. Bad file descriptor");
}

TEST_F(FileStreams, ShareModesConflictAsAdvisoryLocks) {
  { TFileStream(Path("s"), fmCreate); }
  struct Case {
    Word held, wanted;
    bool opens;
  } cases[] = {
      {fmShareExclusive, fmShareExclusive, false}, {fmShareExclusive, fmShareDenyWrite, false},
      {fmShareDenyWrite, fmShareDenyWrite, true},  {fmShareDenyWrite, fmShareDenyRead, false},
      {fmShareExclusive, fmShareDenyNone, true},  // takes no lock, so nothing stops it
      {fmShareDenyNone, fmShareExclusive, true},
  };
  for (const Case& c : cases) {
    TFileStream held(Path("s"), fmOpenReadWrite | c.held);
    bool opened = true;
    try {
      TFileStream other(Path("s"), fmOpenRead | c.wanted);
    } catch (const EFOpenError& e) {
      opened = false;
      EXPECT_NE(e.GetMessage().find("being used by another process"), String::npos);
    }
    EXPECT_EQ(opened, c.opens) << c.held << " then " << c.wanted;
  }
}

TEST_F(FileStreams, CreatingALockedFileLeavesItsContents) {
  { TFileStream(Path("locked"), fmCreate).WriteBuffer("keep", 4); }
  TFileStream held(Path("locked"), fmOpenRead | fmShareExclusive);
  EXPECT_THROW(TFileStream(Path("locked"), fmCreate | fmShareExclusive), EFCreateError);
  EXPECT_EQ(held.GetSize(), 4);
}
