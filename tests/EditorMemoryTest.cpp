// What the editor keeps between its runs: the modules opened last and the changes not saved, in
// the user's own configuration and state folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/RecentModules.h"
#include "editor/Recovery.h"
#include "platform/Error.h"
#include "tests/TestFolder.h"
#include "tests/UserFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(RecentModules, KeepsTheLastEightOpenedTheLatestFirst) {
  const TestFolder folder;
  // Points the configuration folder into the test's own folder, so the list starts empty and the
  // user's real one is not touched.
  const UserFolder config("XDG_CONFIG_HOME", folder.path() / "config");
  EXPECT_TRUE(recent_modules::Load().empty());
  for (int i = 1; i <= 9; ++i) recent_modules::Add("/m/" + std::to_string(i) + ".mdl");
  EXPECT_EQ(recent_modules::SettingsFile(), folder.path() / "config/skaz/editor.ini");
  std::vector<fs::path> expected;
  // Nine were added, so the first, /m/1.mdl, has dropped out and 9 down to 2 remain.
  for (int i = 9; i >= 2; --i) expected.emplace_back("/m/" + std::to_string(i) + ".mdl");
  EXPECT_EQ(recent_modules::Load(), expected) << "as the file will have it";
  recent_modules::Flush();
  EXPECT_TRUE(fs::exists(recent_modules::SettingsFile()));
  EXPECT_EQ(recent_modules::Load(), expected) << "as the file has it";
  // The list is now 5, 9, 8, 7, 6, 4, 3, 2. With 9 removed below, 8 moves up to index 1.
  recent_modules::Add("/m/5.mdl");
  EXPECT_EQ(recent_modules::Load().front(), "/m/5.mdl");
  EXPECT_EQ(recent_modules::Load().size(), 8u) << "moved, not added twice";
  recent_modules::Remove("/m/9.mdl");
  EXPECT_EQ(recent_modules::Load().size(), 7u);
  EXPECT_EQ(recent_modules::Load()[1], "/m/8.mdl");
  recent_modules::Flush();
  EXPECT_EQ(recent_modules::Load()[1], "/m/8.mdl");
}

TEST(Recovery, WritesReadsAndDiscardsTheChangesOfAModule) {
  const TestFolder folder;
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  EXPECT_EQ(recovery::Folder(), folder.path() / "state/skaz/recovery");
  EXPECT_TRUE(recovery::Pending().empty());
  // The content holds bytes that are not valid UTF-8 and must come back unchanged. The identity
  // has a negative number and the largest unsigned 64-bit one, which a signed reading would lose.
  const recovery::Snapshot saved{"/game/modules/ru/mill.mdl", "22.12.2026 09:45",
                                 "[1]\r\nLine=1\r\nText=\xCC\xE5\xEB\xFC\xED\xE8\xF6\xE0\r\n",
                                 files::Identity{true, 2049, 7, 31, -5, 18446744073709551615u}};
  recovery::Write(saved);
  // An empty module name is allowed and gets a recovery file of its own, hence two pending.
  recovery::Write({"", "22.12.2026 09:46", "[1]\r\nLine=1\r\n", files::Identity{}});
  ASSERT_EQ(recovery::Pending().size(), 2u);
  const recovery::Snapshot read = recovery::Read(recovery::FileOf(saved.module));
  EXPECT_EQ(read.module, saved.module);
  EXPECT_EQ(read.time, saved.time);
  EXPECT_EQ(read.content, saved.content);
  EXPECT_EQ(read.known, saved.known);
  EXPECT_NE(recovery::FileOf(saved.module), recovery::FileOf("/game/modules/ru/cellar.mdl"));

  // Discard takes the module's name, not the recovery file's path; the empty name removes the
  // second snapshot.
  recovery::Discard(saved.module);
  recovery::Discard("");
  EXPECT_TRUE(recovery::Pending().empty());
}

TEST(Recovery, AFileThatIsNoRecoveryIsAnError) {
  const TestFolder folder;
  const UserFolder state("XDG_STATE_HOME", folder.path() / "state");
  fs::create_directories(recovery::Folder());
  // In turn: no header, a first version without its time, a second version without the Known line,
  // and a Known line with too few numbers.
  for (const char* bytes : {"garbage", "Skaz recovery 1\nModule=/x.mdl\n",
                            "Skaz recovery 2\nModule=/x.mdl\nTime=t\n[1]\r\n",
                            "Skaz recovery 2\nModule=/x.mdl\nTime=t\nKnown=1 2\n[1]\r\n"}) {
    const fs::path file = folder.Write("state/skaz/recovery/broken.recovery", bytes);
    EXPECT_THROW(recovery::Read(file), Error) << bytes;
  }
  // Each round overwrites the same file, so one is left. Pending lists it although it cannot be
  // read, and the failed reads did not delete it.
  EXPECT_EQ(recovery::Pending().size(), 1u);
}

// Written before the file the changes were made on was kept: read, that file unknown.
TEST(Recovery, AFileOfTheFirstVersionIsRead) {
  const TestFolder folder;
  const fs::path file =
      folder.Write("first.recovery", "Skaz recovery 1\nModule=/x.mdl\nTime=t\n[1]\r\n");
  // Read takes a path outside the recovery folder as well. The missing Known line, an error in the
  // second version, is accepted under the first version's header.
  const recovery::Snapshot read = recovery::Read(file);
  EXPECT_EQ(read.module, "/x.mdl");
  EXPECT_EQ(read.content, "[1]\r\n");
  // Unknown is an empty optional, not an Identity with default values.
  EXPECT_EQ(read.known, std::nullopt);
}

}  // namespace
