#include <gtest/gtest.h>

#include <fstream>

#include "platform/folders.h"
#include "platform/settings.h"

using namespace platform;

TEST(Settings, ReadsRegistryStyleKeysWithoutRegardToCase) {
  std::string dir = makePrivateTempFolder("tlv-settings");
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/trelvana.conf";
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
