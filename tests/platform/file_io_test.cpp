#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/folders.h"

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
