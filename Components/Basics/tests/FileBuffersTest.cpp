/*
 * Checks the buffered file classes against real files: writing through a memory block, reading
 * through a mapped window, joining several files into the first, and streaming into a new file.
 * Written bytes wait in memory until a flush or Close, so the tests compare the file's content
 * before and after those calls. Many cases are refusals: share modes, files held by another
 * program, links, FIFOs, a file cut short while it is read, and a full disk. The buffer classes
 * answer 1 for success and 0 for failure, while Add gives an index or -1.
 */
#include "Components/Basics/EventLog.h"
#include "Components/Basics/FileReadBuffer.h"
#include "Components/Basics/FileWriteBuffer.h"
#include "Components/Basics/MemoryBuffer.h"
#include "Components/Basics/MultipleFileWrite.h"
#include "Components/Basics/StreamToFileWriter.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Is the event log's sink for as long as it lives and keeps the message texts, so that a test can
// check what a refused call reported. The destructor sets the sink to null, not back to an earlier
// one, so two of these must not overlap.
class CollectingSink : public IEventLogSink {
 public:
  CollectingSink() { SetEventLogSink(this); }
  ~CollectingSink() override { SetEventLogSink(nullptr); }
  int Report(const std::string&, std::uint16_t, std::uint32_t, const std::string& message) override {
    messages.push_back(message);
    return 1;
  }
  std::vector<std::string> messages;
};

std::string bytesOf(char c, std::size_t n) { return std::string(n, c); }

// Points into the string itself without copying, so the string must stay alive and unchanged while
// the pointer is used.
unsigned char* bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

TEST(MemoryBuffer, ReusesABlockUnlessItIsMoreThanTwiceTooLarge) {
  // The rule is stated in pages; 10 000 / 6 000 / 4 000 / 12 000 bytes of 4 096-byte pages.
  const double page = static_cast<double>(CMemoryBuffer::PageSize());
  // Keeps the number of pages the same on every system: 10000 stays 10000 with 4096-byte pages and
  // becomes 40000 with 16384-byte pages.
  auto scaled = [&](double bytesAt4k) { return static_cast<unsigned long>(bytesAt4k / 4096.0 * page); };
  struct Case {
    unsigned long first;
    unsigned long second;
    unsigned long sizeAfter;
  };
  const Case cases[] = {
      {scaled(10000), scaled(6000), scaled(10000)},  // kept: more than half is needed
      {scaled(10000), scaled(4000), scaled(4000)},   // replaced: less than half
      {scaled(10000), scaled(12000), scaled(12000)}, // replaced: too small
      {100, 50, 100},                                // heap blocks below a page never shrink
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    CMemoryBuffer buffer;
    ASSERT_EQ(buffer.Allocate(c.first), 1);
    EXPECT_EQ(buffer.Allocate(c.second), 1);
    EXPECT_EQ(buffer.GetSize(), c.sizeAfter);
    // A request for 0 bytes is refused and leaves the block as it was.
    EXPECT_EQ(buffer.Allocate(0), 0);
    EXPECT_EQ(buffer.GetSize(), c.sizeAfter);
    CMemoryBuffer copy(buffer);
    // A copy gets the size of the block, not of the last request: 10000, say, after 6000 was asked
    // for.
    EXPECT_EQ(copy.GetSize(), c.sizeAfter);
  }
}

class FileBuffers : public testing::Test {
 protected:
  testsupport::TempDir dir;
};

TEST_F(FileBuffers, HeaderIsReadFromAnExistingFileAndWrittenIntoANewOne) {
  // The explicit length 4 is needed because the literal holds zero bytes; without it the string
  // would end after 0x01.
  std::string content = std::string("\x2A\x01\x00\x00", 4) + bytesOf('x', 96);
  const std::string existing = dir.write("existing.bin", content);
  {
    CFileWriteBuffer writer;
    std::uint32_t header = 0;
    ASSERT_EQ(writer.Open(existing, 4096, 0, 0, &header), 1);
    // The first four bytes are taken in little-endian order: 2A 01 00 00 is 0x12A.
    EXPECT_EQ(header, 0x12Au);
    std::string more = "tail";
    EXPECT_EQ(writer.WriteToBuffer(bytes(more), 4), 1);
    EXPECT_EQ(writer.Close(), 1);
  }
  // The header was only read: the old content is unchanged and the new bytes follow at its end.
  EXPECT_EQ(dir.read("existing.bin"), content + "tail");

  CFileWriteBuffer writer;
  std::uint32_t header = 0x04030201;
  // The same call with no file there works the other way round: header is now input and becomes
  // the first four bytes, lowest byte first. The missing folder "sub" is made on the way.
  ASSERT_EQ(writer.Open(dir.file("sub/new.bin"), 4096, 0, 0, &header), 1);
  EXPECT_EQ(writer.Close(), 1);
  EXPECT_EQ(dir.read("sub/new.bin"), std::string("\x01\x02\x03\x04"));
}

TEST_F(FileBuffers, WaitingBytesReachTheFileOnlyWhenAskedOrFull) {
  CFileWriteBuffer writer;
  ASSERT_EQ(writer.Open(dir.file("out.bin").c_str(), 4096, 1, 0), 1);
  std::string first = bytesOf('a', 1000);
  ASSERT_EQ(writer.WriteToBuffer(bytes(first), 1000), 1);
  // 1000 bytes fit into the block of 4096, so nothing has reached the file yet.
  EXPECT_EQ(writer.GetFileSize(), 0u);
  std::uint64_t position = 99;
  // Asking for the position writes out what waits, which is why the file size becomes 1000 below.
  ASSERT_EQ(writer.GetFilePosition(position), 1);
  EXPECT_EQ(position, 1000u);
  EXPECT_EQ(writer.GetFileSize(), 1000u);
  unsigned char head[3] = {};
  ASSERT_EQ(writer.SetFilePosition(0, CFileWriteBuffer::kBegin), 1);
  EXPECT_EQ(writer.Read(head, 3), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 3), "aaa");
  EXPECT_EQ(writer.SetFilePosition(-1, CFileWriteBuffer::kBegin), 0);
  ASSERT_EQ(writer.SetFilePosition(0, CFileWriteBuffer::kEnd), 1);
  // At the end of the file not even one byte can be read, and that counts as failure.
  EXPECT_EQ(writer.Read(head, 1), 0);

  // A piece larger than the whole block flushes what waits and enlarges the block.
  unsigned char* p = nullptr;
  std::string pending = bytesOf('b', 10);
  ASSERT_EQ(writer.WriteToBuffer(bytes(pending), 10), 1);
  // The pointer leads to room inside the block that already counts as written, so the caller must
  // fill it before the block is flushed.
  ASSERT_EQ(writer.GetBuffer(5000, p), 1);
  std::fill(p, p + 5000, 'c');
  // 1000 bytes from before plus the 10 that waited; the 5000 stay in the enlarged block until
  // Close.
  EXPECT_EQ(writer.GetFileSize(), 1010u);
  EXPECT_EQ(writer.WriteToBuffer(nullptr, 1), 0);

  CString name;
  EXPECT_EQ(writer.GetFileName(name), 1);
  EXPECT_EQ(name, dir.file("out.bin"));
  EXPECT_EQ(writer.Close(), 1);
  EXPECT_EQ(dir.read("out.bin"), first + pending + bytesOf('c', 5000));
  EXPECT_EQ(writer.GetBuffer(1, p), 0);
}

TEST_F(FileBuffers, CopyingHandsTheOpenFileOver) {
  CFileWriteBuffer source;
  ASSERT_EQ(source.Open(dir.file("moved.bin").c_str(), 64, 1, 0), 1);
  std::string text = "abc";
  source.WriteToBuffer(bytes(text), 3);
  // The copy takes over the open file and the three bytes still waiting in the block. The source
  // is left closed, and closing it again still succeeds.
  CFileWriteBuffer target(source);
  EXPECT_FALSE(source.IsOpen());
  EXPECT_EQ(source.Close(), 1);
  ASSERT_TRUE(target.IsOpen());
  CFileWriteBuffer assigned;
  assigned = target;
  EXPECT_FALSE(target.IsOpen());
  EXPECT_EQ(assigned.Close(), 1);
  EXPECT_EQ(dir.read("moved.bin"), "abc");
}

TEST_F(FileBuffers, ReadWindowFollowsTheAllocationGranularity) {
  std::string content(100000, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  const std::string path = dir.write("big.bin", content);
  CFileReadBuffer reader(65536);
  ASSERT_EQ(reader.Open(path, 0), 1);
  EXPECT_EQ(reader.GetSize(), 100000u);

  struct Step {
    unsigned long offset;
    unsigned long length;
    int result;
    unsigned long viewStart;
    unsigned long viewEnd;
  };
  // A window starts at a multiple of 65536 and ends at such a multiple or at the end of the file.
  // Offset 70000 gives 65536 to 100000. The range from 10 to 65540 crosses 65536, so its window
  // takes in a second unit and is cut at 100000. The range from 99990 to 100010 passes the end: it
  // fails and leaves the window as it was.
  const Step steps[] = {
      {70000, 10, 1, 65536, 100000},
      {80000, 100, 1, 65536, 100000},  // inside the window: no new mapping
      {99990, 20, 0, 65536, 100000},   // past the end
      {10, 65530, 1, 0, 131072 > 100000 ? 100000 : 131072},
      {65535, 2, 1, 0, 100000},
      {0, 1, 1, 0, 100000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.offset << "+" << s.length);
    unsigned char* p = nullptr;
    ASSERT_EQ(reader.GetBuffer(s.offset, s.length, p), s.result);
    EXPECT_EQ(reader.GetViewStart(), s.viewStart);
    EXPECT_EQ(reader.GetViewEnd(), s.viewEnd);
    if (s.result) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(p), s.length), content.substr(s.offset, s.length));
    }
  }

  // Copying moves the file to the new reader: the old one has size 0 and hands out nothing, while
  // the new one still maps any range.
  CFileReadBuffer taken(reader);
  EXPECT_EQ(reader.GetSize(), 0u);
  unsigned char* p = nullptr;
  EXPECT_EQ(reader.GetBuffer(0, 1, p), 0);
  ASSERT_EQ(taken.GetBuffer(70000, 10, p), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 10), content.substr(70000, 10));
}

TEST_F(FileBuffers, EmptyOrMissingFilesCannotBeMapped) {
  CFileReadBuffer reader;
  EXPECT_EQ(reader.Open(dir.write("empty.bin", ""), 0), 0);
  EXPECT_EQ(reader.Open(dir.file("missing.bin"), 0), 0);
  unsigned char* p = nullptr;
  // Without an open file even a request for no bytes fails.
  EXPECT_EQ(reader.GetBuffer(0, 0, p), 0);
}

TEST_F(FileBuffers, ReadingAFileThatIsNoRegularFileFailsAtOnce) {
  // A FIFO nobody writes to (a comment file chosen by mistake) must not block the reader.
  CFileReadBuffer reader;
  EXPECT_EQ(reader.Open(testsupport::makeFifo(dir.file("comment.txt")), 0), 0);
  // Makes sure that the path really is a device, since the refusal below would otherwise prove
  // nothing.
  ASSERT_TRUE(testsupport::isCharacterDevice("/dev/zero"));
  EXPECT_EQ(reader.Open(std::string("/dev/zero"), 0), 0);
  EXPECT_EQ(reader.GetSize(), 0u);
}

TEST_F(FileBuffers, AFileShortenedByAnotherProcessIsAnErrorNotACrash) {
  std::string content(1 << 20, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 13);
  const std::string path = dir.write("body.rtp", content);
  CFileReadBuffer reader(65536);
  ASSERT_EQ(reader.Open(path, 1), 1);
  unsigned char* p = nullptr;
  // Maps only the start of the file, so the later request at 524288 needs a new window, made after
  // the file has shrunk.
  ASSERT_EQ(reader.GetBuffer(0, 16, p), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 16), content.substr(0, 16));

  // A process that ignores the lock shortens the file while it is being read.
  const pid_t peer = fork();
  ASSERT_GE(peer, 0);
  // truncate works on the path and takes no notice of locks. _exit ends the child without running
  // the exit handlers and destructors it inherited from the test.
  if (peer == 0) _exit(truncate(path.c_str(), 100) == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(peer, &status, 0), peer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The reading runs in a child too, so that a SIGBUS shows as a failed expectation.
  const pid_t reading = fork();
  ASSERT_GE(reading, 0);
  if (reading == 0) {
    unsigned char* q = nullptr;
    if (reader.GetBuffer(512 * 1024, 4096, q) == 0) _exit(0);
    unsigned sum = 0;
    // Touches all 4096 bytes: reading a mapped page that lies wholly beyond the end of the file
    // raises SIGBUS.
    for (int i = 0; i < 4096; ++i) sum += q[i];
    // The sum is at most 4096 * 255 = 1044480, so the result is 2 whenever the range was handed
    // out; the comparison is there to make use of the bytes read.
    _exit(sum == 0xFFFFFFFFu ? 3 : 2);
  }
  ASSERT_EQ(waitpid(reading, &status, 0), reading);
  ASSERT_TRUE(WIFEXITED(status)) << "the reader died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the reader died of SIGBUS (reported by the sanitizer); "
                                       "2: the shortened range was handed out";
  EXPECT_EQ(reader.GetBuffer(512 * 1024, 4096, p), 0);
  // These were the last 16 bytes at the time of opening. The size known from then no longer counts
  // once the file is shorter.
  EXPECT_EQ(reader.GetBuffer(content.size() - 16, 16, p), 0);
}

TEST_F(FileBuffers, ShareModesKeepConflictingOpensOut) {
  const std::string content = bytesOf('c', 300);
  const std::string path = dir.write("comment.txt", content);
  CFileReadBuffer firstReader;
  CFileReadBuffer otherReader;
  CFileWriteBuffer writer;

  // Share mode 0: nobody else opens the file, and a refused writer empties nothing.
  ASSERT_EQ(firstReader.Open(path, 0), 1);
  // Two opens within one process conflict just as those of two processes do.
  EXPECT_EQ(otherReader.Open(path, 0), 0);
  EXPECT_EQ(otherReader.Open(path, 1), 0);
  // The fourth-last argument 1 asks for a file made afresh. The refusal must come before anything
  // is emptied, which the unchanged content shows.
  EXPECT_EQ(writer.Open(path, 16, 1, 0, nullptr), 0);
  EXPECT_EQ(dir.read("comment.txt"), content);
  firstReader.Close();

  // Share mode 1: others may read, nobody may write.
  ASSERT_EQ(firstReader.Open(path, 1), 1);
  EXPECT_EQ(otherReader.Open(path, 1), 1);
  EXPECT_EQ(writer.Open(path, 16, 1, 0, nullptr), 0);
  // The same refusal for a writer that would only continue the file.
  EXPECT_EQ(writer.Open(path, 16, 0, 1, nullptr), 0);
  EXPECT_EQ(dir.read("comment.txt"), content);
  firstReader.Close();
  otherReader.Close();

  // A writer that shares nothing keeps readers out until it closes.
  ASSERT_EQ(writer.Open(path, 16, 0, 0, nullptr), 1);
  EXPECT_EQ(firstReader.Open(path, 1), 0);
  EXPECT_EQ(writer.Close(), 1);
  EXPECT_EQ(firstReader.Open(path, 1), 1);
  // A reader that lets others write takes no lock at all.
  EXPECT_EQ(otherReader.Open(path, 3), 1);

  // The locks are seen by other processes as well.
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  // The child opens the file anew while the parent's reader still has it open with share mode 1.
  if (other == 0) {
    CFileWriteBuffer childWriter;
    _exit(childWriter.Open(path, 16, 1, 0, nullptr) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process emptied a file being read";
  EXPECT_EQ(dir.read("comment.txt"), content);
}

// A file made afresh keeps its old file locked until the close, whatever it shares (Windows
// would refuse another program's open that does not let it write): another program's lock
// taken meanwhile would make the close refuse the new bytes.
TEST_F(FileBuffers, NoOtherProgramLocksTheOldFileOfAFileMadeAfresh) {
  for (const unsigned long share : {0ul, 1ul, 2ul, 3ul}) {
    SCOPED_TRACE(share);
    const std::string path = dir.write("数据/afresh.bin", "old content");
    CFileWriteBuffer writer;
    ASSERT_EQ(writer.Open(path.c_str(), 16, 1, share), 1);
    std::string text = "new";
    ASSERT_EQ(writer.WriteToBuffer(bytes(text), 3), 1);
    {
      // Tries to take the lock while the writer is open. The attempt must fail in all four share
      // modes, even those that let others write.
      const platform::fs::testing::HeldByAnotherProgram there(path);
      EXPECT_FALSE(there.holds()) << "another program locked the file being made afresh";
    }
    EXPECT_EQ(writer.Close(), 1);
    EXPECT_EQ(dir.read("数据/afresh.bin"), "new");
  }
}

// A file continued at its end is never reached through a link at its name, nor is a file
// another program of the suite holds open written; the message names the file.
TEST_F(FileBuffers, AContinuedFileIsNeverALinkNorAFileAnotherProgramHolds) {
  CollectingSink sink;
  const std::string victim = dir.write("victim.bin", "keep");
  // Also makes the folder that the link below is placed in.
  const std::string held = dir.write("数据/held.bin", "held");
  std::filesystem::create_symlink(victim, dir.file("数据/linked.bin"));
  const platform::fs::testing::HeldByAnotherProgram other(held);
  ASSERT_TRUE(other.holds());
  CFileWriteBuffer writer;
  // Share mode 3 shares everything, so the refusal is due to the link and not to a share conflict;
  // the same goes for the held file.
  EXPECT_EQ(writer.Open(dir.file("数据/linked.bin").c_str(), 16, 0, 3), 0);
  EXPECT_EQ(writer.Open(held.c_str(), 16, 0, 3), 0);
  EXPECT_EQ(dir.read("victim.bin"), "keep");
  EXPECT_EQ(dir.read("数据/held.bin"), "held");
  // One message for each refused open, in the order of the calls.
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_NE(sink.messages[0].find("linked.bin: it is a link to "), std::string::npos) << sink.messages[0];
  EXPECT_NE(sink.messages[1].find("held.bin: it is open in another program"), std::string::npos) << sink.messages[1];
}

TEST_F(FileBuffers, JoinedFilesFollowTheFirstInIndexOrder) {
  // B is larger than its buffer and C fills its buffer exactly: both must arrive whole.
  CMultipleFileWrite files;
  // Add returns the index of the new file, and Close joins the files in that order.
  ASSERT_EQ(files.Add(dir.file("A.txt"), 16, 1), 0);
  ASSERT_EQ(files.Add(dir.file("B.txt"), 16, 1), 1);
  ASSERT_EQ(files.Add(dir.file("C.txt"), 16, 1), 2);
  ASSERT_EQ(files.Add(dir.file("D.txt"), 16, 1), 3);
  EXPECT_EQ(files.GetFile(4), nullptr);
  EXPECT_EQ(files.GetFile(-1), nullptr);
  std::string a = "AAAA", b = bytesOf('B', 40), c = bytesOf('C', 16);
  files.GetFile(0)->WriteToBuffer(bytes(a), static_cast<unsigned long>(a.size()));
  files.GetFile(1)->WriteToBuffer(bytes(b), static_cast<unsigned long>(b.size()));
  files.GetFile(2)->WriteToBuffer(bytes(c), static_cast<unsigned long>(c.size()));
  EXPECT_EQ(files.Close(), 1);
  // Close also empties the list, so the old indexes lead to nothing.
  EXPECT_EQ(files.GetFile(0), nullptr);
  // A ends up with 4 + 40 + 16 = 60 bytes. The others keep their own content, and the empty D adds
  // nothing.
  EXPECT_EQ(dir.read("A.txt"), a + b + c);
  EXPECT_EQ(dir.read("B.txt"), b);
  EXPECT_EQ(dir.read("C.txt"), c);
  EXPECT_EQ(dir.read("D.txt"), "");
}

TEST_F(FileBuffers, AddInAFolderThatCannotBeCreatedFails) {
  dir.write("plain", "a file, not a folder");
  CMultipleFileWrite files;
  // "plain" is a file, so no folder can be made below it; Add gives -1 and leaves no entry behind.
  EXPECT_EQ(files.Add(dir.file("plain/sub/out.txt"), 16, 1), -1);
  EXPECT_EQ(files.GetFile(0), nullptr);
}

TEST_F(FileBuffers, StreamWriterCreatesItsFoldersAndRefusesASecondInit) {
  CStreamToFileWriter writer;
  const unsigned char data[] = {'r', 'a', 'w'};
  // Before Init there is no file to write to.
  EXPECT_EQ(writer.StreamWrite(data, 3, false), CStreamToFileWriter::kWriteFailed);

  const std::string name = dir.path() + "/one/two/stream.bin";
  ASSERT_EQ(writer.Init(name.c_str()), CStreamToFileWriter::kOk);
  EXPECT_TRUE(writer.IsInitialised());
  // The refused second Init leaves the first file open, as the write below shows.
  EXPECT_EQ(writer.Init(name.c_str()), CStreamToFileWriter::kAlreadyInitialised);
  // With the last argument true the bytes can be read from the file before Close.
  EXPECT_EQ(writer.StreamWrite(data, 3, true), CStreamToFileWriter::kOk);
  EXPECT_EQ(dir.read("one/two/stream.bin"), "raw");
  EXPECT_EQ(writer.Close(), CStreamToFileWriter::kOk);
  EXPECT_FALSE(writer.IsInitialised());
}

// A file on a file system of the test's own that is full to its last byte.
class FullFileSystem : public FileBuffers {
 protected:
  void SetUp() override {
    disk.emplace(dir.file("disk"), "size=16k");
    if (!disk->mounted()) GTEST_SKIP() << "no tmpfs of our own: " << disk->why();
    // Created before the disk is filled, so that the tests can still open it when no room is left.
    full = dir.write("disk/full.bin", "");
    disk->fill();
  }
  // Mounted in SetUp, once the folder exists. As a member of the derived class it is destroyed
  // before the folder in the base class, so the mount is gone before its folder is removed.
  std::optional<testsupport::SmallTmpfs> disk;
  std::string full;
  CollectingSink sink;
};

TEST_F(FullFileSystem, FailedWritesAreReportedAndKeepTheBytes) {
  CFileWriteBuffer writer;
  ASSERT_EQ(writer.Open(full.c_str(), 8, 0, 0), 1);
  std::string text = "12345";
  // Five bytes fit into the block of 8, so this succeeds; the full disk shows only at the flush.
  ASSERT_EQ(writer.WriteToBuffer(bytes(text), 5), 1);
  EXPECT_EQ(writer.GetLastWriteError(), 0);
  EXPECT_EQ(writer.FlushBuffer(), 0);
  EXPECT_EQ(writer.GetLastWriteError(), ENOSPC);
  // The bytes are still waiting: another piece that needs the room cannot be buffered.
  std::string more = "6789";
  // 5 + 4 = 9 bytes do not fit into 8, so the waiting ones would have to be written first, and
  // that fails again.
  EXPECT_EQ(writer.WriteToBuffer(bytes(more), 4), 0);
  std::uint64_t position = 0;
  // Finding the position needs a flush too, so it fails for the same reason.
  EXPECT_EQ(writer.GetFilePosition(position), 0);
  EXPECT_EQ(writer.Close(), 0);
  ASSERT_FALSE(sink.messages.empty());
  EXPECT_NE(sink.messages.front().find("full.bin"), std::string::npos) << sink.messages.front();
}

TEST_F(FullFileSystem, AJoinIntoAFullFileSystemFailsAndLeavesTheSourceWhole) {
  CMultipleFileWrite files;
  // Only the first file lies on the full disk. The part is in the ordinary folder, so its own 20
  // bytes can be written and it is the join that fails.
  ASSERT_EQ(files.Add(full, 8, 0), 0);
  ASSERT_EQ(files.Add(dir.file("part.txt"), 8, 1), 1);
  std::string part = bytesOf('p', 20);
  files.GetFile(1)->WriteToBuffer(bytes(part), 20);
  EXPECT_EQ(files.Close(), 0);
  EXPECT_EQ(dir.read("part.txt"), part);
}

// A file made afresh over an old one takes its place only when every byte was written: a
// full disk keeps the old file; a link at the name is replaced, never written through; a
// FIFO there is refused at once.
TEST_F(FileBuffers, AFileMadeAfreshReplacesTheOldOneOnlyWhenWhole) {
  const std::string old = dir.write("数据/stream.bin", "old content");
  const std::string big = bytesOf('s', 40000);
  CStreamToFileWriter stream;
  {
    // A size limit of 16384 stands in for a full disk, as 40000 bytes cannot pass it. The block
    // ends the limit before the later writes.
    testsupport::FileSizeLimit full(16384);
    ASSERT_TRUE(full.ok());
    ASSERT_EQ(stream.Init(old.c_str()), CStreamToFileWriter::kOk);
    EXPECT_EQ(stream.StreamWrite(reinterpret_cast<const unsigned char*>(big.data()), 40000, true),
              CStreamToFileWriter::kWriteFailed);
    // Close reports the earlier failure again, and the incomplete new file does not take the old
    // one's place.
    EXPECT_EQ(stream.Close(), CStreamToFileWriter::kWriteFailed);
  }
  EXPECT_EQ(dir.read("数据/stream.bin"), "old content");
  // One entry in the folder means that no unfinished file was left beside the old one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("数据")), std::filesystem::directory_iterator()), 1);

  const std::string victim = dir.write("victim.bin", "keep");
  std::filesystem::create_symlink(victim, dir.file("数据/linked.bin"));
  CFileWriteBuffer writer;
  ASSERT_EQ(writer.Open(dir.file("数据/linked.bin").c_str(), 16, 1, 0), 1);
  std::string text = "new";
  ASSERT_EQ(writer.WriteToBuffer(bytes(text), 3), 1);
  ASSERT_EQ(writer.Close(), 1);
  EXPECT_EQ(dir.read("victim.bin"), "keep");
  // The name now belongs to a regular file: the link itself was replaced and its target kept its
  // bytes.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("数据/linked.bin")));
  EXPECT_EQ(dir.read("数据/linked.bin"), "new");

  const std::string fifo = testsupport::makeFifo(dir.file("数据/pipe.bin"));
  EXPECT_EQ(writer.Open(fifo.c_str(), 16, 1, 0), 0);
  EXPECT_EQ(writer.Open(fifo.c_str(), 16, 0, 0), 0) << "nor continued";
}

}  // namespace
