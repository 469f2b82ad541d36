#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/folders.h"

using namespace platform;

TEST(Folders, CommonAppDataFollowsXdgDataHome) {
  std::string dir = makePrivateTempFolder("tlv-xdg");
  ASSERT_FALSE(dir.empty());
  std::string xdg = dir + "/share";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  EXPECT_EQ(commonAppDataFolder(), xdg);
  EXPECT_TRUE(folderExists(xdg));
  unsetenv("XDG_DATA_HOME");
  removeFolderTree(dir);
}

TEST(Folders, PrivateTempFoldersAreFreshAndOwnerOnly) {
  std::string a = makePrivateTempFolder("tlv-t");
  std::string b = makePrivateTempFolder("tlv-t");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(makeFolders(a + "/x/y/z"));
  EXPECT_TRUE(removeFolderTree(a));
  EXPECT_FALSE(folderExists(a));
  removeFolderTree(b);
  EXPECT_FALSE(removeFolderTree("/"));
}

TEST(Folders, ExecutableFolderIsKnown) {
  std::string exe = executableFolder();
  EXPECT_FALSE(exe.empty());
  EXPECT_TRUE(folderExists(exe));
}
