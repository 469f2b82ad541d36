#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <fcntl.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"

using namespace platform;

namespace {
class SafeWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = makePrivateTempFolder("tlv-io");
    ASSERT_FALSE(dir.empty());
    target = dir + "/project.prj";
  }
  void TearDown() override {
    failNthFileWrite(0);
    chmod(dir.c_str(), 0700);
    removeFolderTree(dir);
  }
  std::vector<unsigned char> read() {
    std::vector<unsigned char> d;
    EXPECT_TRUE(readWholeFile(target, d, 1 << 24));
    return d;
  }
  int entries() {
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] != '.' || (std::string(e->d_name) != "." && std::string(e->d_name) != ".."))
        ++n;
    }
    closedir(d);
    return n;
  }
  std::string dir, target;
};
// Only the target's own leftovers go: hidden, its exact name, ".tmp-" and six random characters,
// regular files in its folder.
TEST_F(SafeWriteTest, StaleTempFilesOfTheTargetAreRemovedAndNothingElse) {
  ASSERT_TRUE(writeFileSafely(target, "old", 3));
  const std::string name = fileNameOf(target);
  struct Case {
    std::string file;
    bool removed;
  };
  const Case cases[] = {
      {"." + name + ".tmp-Ab12Xy", true},
      {"." + name + ".tmp-000000", true},
      {"." + name + ".tmp-Ab12X", false},     // too short
      {"." + name + ".tmp-Ab12Xyz", false},   // too long
      {"." + name + ".tmp-Ab1.Xy", false},    // not a random part
      {name + ".tmp-Ab12Xy", false},          // not hidden
      {".other.prj.tmp-Ab12Xy", false},       // another file's
      {".x" + name + ".tmp-Ab12Xy", false},
  };
  for (const Case& c : cases) ASSERT_TRUE(writeFileSafely(dir + "/" + c.file, "t", 1));
  ASSERT_EQ(mkdir((dir + "/." + name + ".tmp-Folder").c_str(), 0700), 0);
  EXPECT_EQ(removeStaleTempFiles(target), 2);
  for (const Case& c : cases) EXPECT_EQ(fileExists(dir + "/" + c.file), !c.removed) << c.file;
  EXPECT_TRUE(folderExists(dir + "/." + name + ".tmp-Folder"));
  EXPECT_TRUE(fileExists(target));
}

}  // namespace

TEST_F(SafeWriteTest, WritesInPiecesAndReplacesTheTarget) {
  ASSERT_TRUE(writeFileSafely(target, "old", 3));
  SafeFileWriter w;
  ASSERT_TRUE(w.open(target));
  std::vector<unsigned char> big(200000, 7);
  EXPECT_TRUE(w.write("new", 3));
  EXPECT_TRUE(w.write(big.data(), big.size()));
  EXPECT_EQ(w.bytesWritten(), 200003u);
  ASSERT_TRUE(w.commit());
  auto d = read();
  ASSERT_EQ(d.size(), 200003u);
  EXPECT_EQ(std::string(d.begin(), d.begin() + 3), "new");
  EXPECT_EQ(entries(), 1);  // no temporary file left behind
}

TEST_F(SafeWriteTest, AFailedWriteAtAnyPointKeepsThePreviousFile) {
  const std::string old = "previous good file";
  ASSERT_TRUE(writeFileSafely(target, old.data(), old.size()));
  std::vector<unsigned char> chunk(40000, 1);
  for (int n = 1; n <= 4; ++n) {
    failNthFileWrite(n);
    SafeFileWriter w;
    ASSERT_TRUE(w.open(target));
    bool ok = true;
    for (int i = 0; i < 8; ++i) ok = w.write(chunk.data(), chunk.size()) && ok;
    EXPECT_FALSE(w.commit()) << "failure at write " << n;
    failNthFileWrite(0);
    auto d = read();
    EXPECT_EQ(std::string(d.begin(), d.end()), old);
    EXPECT_EQ(entries(), 1);
  }
}

TEST_F(SafeWriteTest, UnwritableFolderFailsWithoutTouchingTheTarget) {
  if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  ASSERT_TRUE(writeFileSafely(target, "keep", 4));
  chmod(dir.c_str(), 0500);
  EXPECT_FALSE(writeFileSafely(target, "lost", 4));
  chmod(dir.c_str(), 0700);
  auto d = read();
  EXPECT_EQ(std::string(d.begin(), d.end()), "keep");
}

TEST_F(SafeWriteTest, MissingFolderFailsAndAbandonLeavesNothing) {
  EXPECT_FALSE(writeFileSafely(dir + "/no/such/folder/x.prj", "x", 1));
  SafeFileWriter w;
  ASSERT_TRUE(w.open(target));
  w.write("x", 1);
  w.abandon();
  EXPECT_FALSE(fileExists(target));
  EXPECT_EQ(entries(), 0);
}

TEST_F(SafeWriteTest, ReadingRefusesFilesOverTheLimitAndFolders) {
  ASSERT_TRUE(writeFileSafely(target, "0123456789", 10));
  std::vector<unsigned char> d;
  EXPECT_FALSE(readWholeFile(target, d, 9));
  EXPECT_TRUE(readWholeFile(target, d, 10));
  EXPECT_FALSE(readWholeFile(dir, d, 100));
  EXPECT_FALSE(readWholeFile(dir + "/missing", d, 100));
}


// A FIFO put where a settings or font file is expected is refused at once: opening it must not
// wait for a writer that never comes.
TEST_F(SafeWriteTest, ReadingRefusesAFifoWithoutWaitingForAWriter) {
  const std::string fifo = dir + "/preferences.dat";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto read = std::async(std::launch::async, [&] {
    std::vector<unsigned char> d;
    return readWholeFile(fifo, d, 1 << 20);
  });
  const bool finished = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!finished) {
    // Release the blocked reader so the test ends.
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_TRUE(finished) << "reading a FIFO waited for a writer";
  EXPECT_FALSE(read.get());
  EXPECT_EQ(openRegularFileForReading(fifo), -1);
  ::unlink(fifo.c_str());
}

namespace {

// A file written into a folder is never written through a link: not through a link in the
// folder's place, nor through a link of the file's name (which the new file replaces).
TEST_F(SafeWriteTest, FileInFolderIsNeverWrittenThroughALink) {
  const std::string outside = dir + "/outside";
  ASSERT_TRUE(makeFolders(outside));
  ASSERT_TRUE(makeFolders(dir + "/maps"));
  ASSERT_EQ(symlink(outside.c_str(), (dir + "/linked").c_str()), 0);
  EXPECT_FALSE(writeFileInFolder(dir + "/linked", "tms.xml", "x", 1));
  EXPECT_FALSE(fileExists(outside + "/tms.xml"));

  const std::string victim = outside + "/victim.txt";
  ASSERT_TRUE(writeFileSafely(victim, "keep", 4));
  ASSERT_EQ(symlink(victim.c_str(), (dir + "/maps/tms.xml").c_str()), 0);
  EXPECT_TRUE(writeFileInFolder(dir + "/maps", "tms.xml", "new", 3));
  std::vector<unsigned char> d;
  ASSERT_TRUE(readWholeFile(victim, d, 16));
  EXPECT_EQ(std::string(d.begin(), d.end()), "keep");
  struct stat st {};
  ASSERT_EQ(lstat((dir + "/maps/tms.xml").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // Names that would leave the folder are refused; no temporary file is left behind.
  EXPECT_FALSE(writeFileInFolder(dir + "/maps", "../escape", "x", 1));
  EXPECT_FALSE(writeFileInFolder(dir + "/maps", "", "x", 1));
  EXPECT_EQ(removeStaleTempFiles(dir + "/maps/tms.xml"), 0);
}

TEST_F(SafeWriteTest, LinksAreResolvedInTheExistingPartOfAPath) {
  ASSERT_TRUE(makeFolders(dir + "/real/sub"));
  ASSERT_EQ(symlink((dir + "/real").c_str(), (dir + "/alias").c_str()), 0);
  const std::string real = resolveLinks(dir + "/real");
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(resolveLinks(dir + "/alias/sub"), real + "/sub");
  EXPECT_EQ(resolveLinks(dir + "/alias/missing/deeper/"), real + "/missing/deeper");
  EXPECT_EQ(resolveLinks(dir + "/alias/sub/../sub"), real + "/sub");
  EXPECT_EQ(resolveLinks(""), "");
}

}  // namespace

namespace {
std::string contentOf(const std::string& path) {
  std::vector<unsigned char> d;
  if (!readWholeFile(path, d, 1 << 20)) return "<unreadable>";
  return std::string(d.begin(), d.end());
}
}  // namespace

// A save replaces the file but not its permissions: a private project stays private, a shared
// one stays shared, whatever the umask says.
TEST_F(SafeWriteTest, ASaveKeepsTheModeOfTheFileItReplaces) {
  const mode_t modes[] = {0600, 0640, 0644, 0664, 0400};
  const mode_t oldMask = umask(022);
  for (mode_t mode : modes) {
    ASSERT_TRUE(writeFileSafely(target, "old", 3));
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(writeFileSafely(target, "new", 3)) << std::oct << mode;
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(contentOf(target), "new");
  }
  // A new file gets the mode any new file gets.
  ASSERT_TRUE(writeFileSafely(dir + "/fresh.prj", "x", 1));
  struct stat st {};
  ASSERT_EQ(stat((dir + "/fresh.prj").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  umask(oldMask);
}

// Saving through a symbolic link (absolute, relative, a chain, one into another folder) writes
// the link's target, by a temporary file in the target's folder; the links stay links.
TEST_F(SafeWriteTest, ASaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  const std::string other = dir + "/elsewhere";
  ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
  const std::string real = other + "/real.prj";
  ASSERT_TRUE(writeFileSafely(real, "old", 3));
  ASSERT_EQ(chmod(real.c_str(), 0600), 0);
  struct Case {
    std::string link, pointsTo;
  } cases[] = {
      {dir + "/absolute.prj", real},
      {dir + "/relative.prj", "elsewhere/real.prj"},
      {dir + "/chain.prj", "absolute.prj"},
  };
  for (const Case& c : cases) ASSERT_EQ(symlink(c.pointsTo.c_str(), c.link.c_str()), 0);
  int round = 0;
  for (const Case& c : cases) {
    const std::string text = "version " + std::to_string(++round);
    SafeFileWriter w;
    ASSERT_TRUE(w.open(c.link)) << c.link;
    ASSERT_TRUE(w.write(text.data(), text.size()));
    // The temporary file lies beside the target, so the rename stays on its file system.
    int beside = 0;
    DIR* d = opendir(other.c_str());
    while (dirent* e = readdir(d)) beside += std::string(e->d_name).rfind(".real.prj.tmp-", 0) == 0;
    closedir(d);
    EXPECT_EQ(beside, 1) << c.link;
    ASSERT_TRUE(w.commit()) << c.link;
    EXPECT_EQ(contentOf(real), text) << c.link;
    for (const Case& l : cases) {
      struct stat st {};
      ASSERT_EQ(lstat(l.link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << l.link << " after saving " << c.link;
    }
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
  }
  // A dangling link creates its target; a loop of links writes nothing.
  const std::string dangling = dir + "/dangling.prj";
  ASSERT_EQ(symlink("elsewhere/new.prj", dangling.c_str()), 0);
  ASSERT_TRUE(writeFileSafely(dangling, "made", 4));
  EXPECT_EQ(contentOf(other + "/new.prj"), "made");
  ASSERT_EQ(symlink("loopB.prj", (dir + "/loopA.prj").c_str()), 0);
  ASSERT_EQ(symlink("loopA.prj", (dir + "/loopB.prj").c_str()), 0);
  EXPECT_FALSE(writeFileSafely(dir + "/loopA.prj", "x", 1));
  // Stale temporary files of a killed save through the link are found beside the target.
  ASSERT_TRUE(writeFileSafely(other + "/.real.prj.tmp-Ab12Xy", "t", 1));
  EXPECT_EQ(removeStaleTempFiles(dir + "/relative.prj"), 1);
}

// A file with a second hard link is replaced under the name that is saved; the other name keeps
// the whole previous version (never a half-written one).
TEST_F(SafeWriteTest, ASaveOfAHardLinkedFileLeavesTheOtherNameWithTheWholeOldVersion) {
  ASSERT_TRUE(writeFileSafely(target, "old version", 11));
  const std::string second = dir + "/second.prj";
  ASSERT_EQ(link(target.c_str(), second.c_str()), 0);
  ASSERT_TRUE(writeFileSafely(target, "new", 3));
  EXPECT_EQ(contentOf(target), "new");
  EXPECT_EQ(contentOf(second), "old version");
}
