/*
 * Writes small settings files into a private folder, selects each with setSettingsFile and checks
 * what readSettingString then finds. The selected file is state that lasts from call to call and
 * is seen from other threads too, so a test that selects one must replace it again before it ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>

#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/text.h"

using namespace platform;

TEST(Settings, ReadsRegistryStyleKeysWithoutRegardToCase) {
  std::string dir = makePrivateTempFolder("tlv-settings");
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/trelvana.conf";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is read. The sections use either slash, one with a trailing backslash, and the first value
  // ends in a blank that must not come back.
  std::ofstream(file) << "; comment\n"
                         "[SOFTWARE\\Qorvane\\Trelvana\\DataBase]\n"
                         "DATABASEDIR = /data/trelvana \n"
                         "[SOFTWARE/Qorvane/Trelvana/Globion/BlueMarble\\]\n"
                         "MapDir=/maps/Blue Marble\n"
                         "broken line without equals\n";
  setSettingsFile(file);
  std::u16string v;
  EXPECT_TRUE(readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"DATABASEDIR", v));
  EXPECT_EQ(v, u"/data/trelvana");
  EXPECT_TRUE(readSettingString(u"software\\qorvane\\trelvana\\globion\\BlueMarble", u"mapdir", v));
  EXPECT_EQ(v, u"/maps/Blue Marble");
  EXPECT_FALSE(readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"Missing", v));
  EXPECT_FALSE(readSettingString(u"SOFTWARE\\Other", u"DATABASEDIR", v));

  setSettingsFile(dir + "/absent.conf");
  EXPECT_EQ(settingsFilePath(), "");
  EXPECT_FALSE(readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"DATABASEDIR", v));
  setSettingsFile("");
  removeFolderTree(dir);
}

// A folder named in the settings file with a Latin-1 byte comes back as the same bytes, and a
// settings file that is a FIFO is passed over at once instead of waiting for a writer.
TEST(Settings, PathsKeepTheirBytesAndAFifoIsNotWaitedFor) {
  std::string dir = makePrivateTempFolder("tlv-settings");
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/trelvana.conf";
  // The byte E9 followed by a line end is not valid UTF-8, so it survives the way through UTF-16
  // only if the conversion in both directions keeps such bytes apart from real characters.
  std::ofstream(file) << "[SOFTWARE\\Qorvane\\Trelvana\\DataBase]\nDATABASEDIR=/data/caf\xE9\n";
  setSettingsFile(file);
  std::u16string v;
  ASSERT_TRUE(readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"DATABASEDIR", v));
  EXPECT_EQ(utf16ToUtf8(v), "/data/caf\xE9");

  const std::string fifo = dir + "/fifo.conf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setSettingsFile(fifo);
  // The read runs on its own thread because opening a FIFO normally blocks until a writer comes;
  // this way the test can give up after 10 seconds and report it.
  auto read = std::async(std::launch::async, [] {
    std::u16string value;
    return readSettingString(u"SOFTWARE\\Qorvane\\Trelvana\\DataBase", u"DATABASEDIR", value);
  });
  const bool answered = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // The future of std::async also waits when destroyed, so a read still blocked must be released
  // before get or the end of the test.
  if (!answered) {
    std::ofstream(fifo) << "";  // a writer lets the blocked read end, so the test can finish
  }
  EXPECT_TRUE(answered) << "reading a FIFO as the settings file blocked";
  EXPECT_FALSE(read.get());
  setSettingsFile("");
  removeFolderTree(dir);
}
