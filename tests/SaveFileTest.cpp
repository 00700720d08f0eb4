// Replacing a file never over another writer's change, whenever that writer comes.
#include "platform/SaveFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "[1]\r\nLine=1\r\nText=old\r\n";
constexpr std::string_view kOurs = "[1]\r\nLine=1\r\nText=ours\r\n";
constexpr std::string_view kTheirs = "[1]\r\nLine=1\r\nText=theirs, written meanwhile\r\n";

std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Puts another writer between the check and the rename for as long as it lives.
class Race {
 public:
  explicit Race(std::function<void(const fs::path&)> writer) {
    save_file::SetBeforeRename(std::move(writer));
  }
  ~Race() { save_file::SetBeforeRename({}); }
  Race(const Race&) = delete;
  Race& operator=(const Race&) = delete;
};

// Another editor's save: a file of its own renamed over the target.
void ReplacedByRename(const fs::path& file) {
  const fs::path theirs = file.parent_path() / "theirs.tmp";
  std::ofstream(theirs, std::ios::binary) << kTheirs;
  fs::rename(theirs, file);
}

// A text editor's or a shell's: the same file written again.
void WrittenInPlace(const fs::path& file) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << kTheirs;
}

// The same number of bytes written in place, the modification time set back as it was: only the
// bytes tell this change.
void WrittenUnseenByTheStatus(const fs::path& file) {
  const auto time = fs::last_write_time(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << kOurs.substr(0, kOld.size() - 2) << "!\n";
  fs::last_write_time(file, time);
}

void Appended(const fs::path& file) {
  std::ofstream(file, std::ios::binary | std::ios::app) << "[2]\r\nLine=2\r\n";
}

TEST(SaveFile, WritesOverTheFileExpectedAndKnowsItsOwnFile) {
  TestFolder folder;
  const fs::path file = folder.Write("mill.mdl", std::string(kOld));
  const files::Identity read = files::IdentityOf(file);
  const files::Identity written = save_file::Replace(file, kOurs, read);
  EXPECT_EQ(folder.Read("mill.mdl"), kOurs);
  EXPECT_EQ(written, files::IdentityOf(file)) << "the identity is that of the file we wrote";
  EXPECT_NE(written.inode, read.inode) << "a new file took the old one's place";
  const files::Identity again = save_file::Replace(file, kOld, written);
  EXPECT_EQ(again, files::IdentityOf(file));
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"mill.mdl"});

  const fs::path fresh = folder.path() / "fresh.mdl";
  const files::Identity created = save_file::Replace(fresh, kOurs, files::Identity{});
  EXPECT_EQ(created, files::IdentityOf(fresh)) << "a file not there is created as expected";
}

// A run of saves that syncs its folders once at its end writes each file as a single save does.
TEST(SaveFile, SavesWhoseFoldersAreSyncedLaterAreWrittenAlike) {
  TestFolder folder;
  const fs::path mill = folder.Write("mill.mdl", std::string(kOld));
  const fs::path cave = folder.Write("sub/cave.mdl", std::string(kOld));
  {
    save_file::FolderSyncs later;
    const files::Identity read = files::IdentityOf(mill);
    const files::Identity written = save_file::Replace(mill, kOurs, read, &later);
    EXPECT_EQ(written, files::IdentityOf(mill));
    EXPECT_EQ(folder.Read("mill.mdl"), kOurs) << "in place before the folder's sync";
    save_file::Replace(cave, kOurs, std::nullopt, &later);
    WrittenInPlace(mill);
    EXPECT_THROW(save_file::Replace(mill, kOld, read, &later), save_file::ChangedElsewhere);
  }
  EXPECT_EQ(folder.Read("mill.mdl"), kTheirs);
  EXPECT_EQ(folder.Read("sub/cave.mdl"), kOurs);
  EXPECT_EQ(Entries(folder.path()), (std::vector<std::string>{"mill.mdl", "sub"}));
}

// Whenever the other writer comes, before the save or between its check and its rename, nothing
// is written and the other writer's file is where it was.
TEST(SaveFile, AnotherWritersChangeIsNeverWrittenOver) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> writer;
    bool before;  // the change is made before the save starts, else in the race
  };
  const Case cases[] = {
      {"renamed over, before", ReplacedByRename, true},
      {"written in place, before", WrittenInPlace, true},
      {"same size and time, before", WrittenUnseenByTheStatus, true},
      {"renamed over, in the race", ReplacedByRename, false},
      {"written in place, in the race", WrittenInPlace, false},
      {"appended to, in the race", Appended, false},
      {"same size and time, in the race", WrittenUnseenByTheStatus, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder folder;
    const fs::path file = folder.Write("mill.mdl", std::string(kOld));
    const files::Identity read = files::IdentityOf(file);
    if (c.before) c.writer(file);
    std::string theirs;
    {
      const Race race([&](const fs::path& target) {
        if (!c.before) c.writer(target);
        theirs = folder.Read("mill.mdl");
      });
      EXPECT_THROW(save_file::Replace(file, kOurs, read), save_file::ChangedElsewhere);
    }
    EXPECT_NE(folder.Read("mill.mdl"), kOld);
    EXPECT_NE(folder.Read("mill.mdl"), kOurs);
    if (!c.before) {
      EXPECT_EQ(folder.Read("mill.mdl"), theirs);
    }
    EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{"mill.mdl"});
  }
}

TEST(SaveFile, AFileCreatedOrRemovedMeanwhileIsAChangeToo) {
  TestFolder folder;
  const fs::path file = folder.path() / "new.mdl";
  {
    const Race race(ReplacedByRename);
    EXPECT_THROW(save_file::Replace(file, kOurs, files::Identity{}), save_file::ChangedElsewhere);
  }
  EXPECT_EQ(folder.Read("new.mdl"), kTheirs) << "created by the other writer, and kept";

  const files::Identity read = files::IdentityOf(file);
  {
    const Race race([](const fs::path& target) { fs::remove(target); });
    EXPECT_THROW(save_file::Replace(file, kOurs, read), save_file::ChangedElsewhere);
  }
  EXPECT_EQ(Entries(folder.path()), std::vector<std::string>{}) << "nothing written";
}

TEST(SaveFile, WithoutAnExpectationAnythingIsWrittenOver) {
  TestFolder folder;
  const fs::path file = folder.Write("mill.mdl", std::string(kTheirs));
  save_file::Replace(file, kOurs);
  EXPECT_EQ(folder.Read("mill.mdl"), kOurs);
}

// Root may write any file; a file of mode 0444 is read-only for it all the same, as for anyone.
TEST(SaveFile, AReadOnlyModeIsRespectedByRootToo) {
  TestFolder folder;
  const fs::path file = folder.Write("mill.mdl", std::string(kOld));
  fs::permissions(file, fs::perms(0444));
  EXPECT_FALSE(save_file::MayWrite(file));
  try {
    save_file::Replace(file, kOurs);
    ADD_FAILURE() << "written";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), save_file::WriteFailure(file, "нет прав на запись"_cp));
  }
  EXPECT_EQ(folder.Read("mill.mdl"), kOld);
  fs::permissions(file, fs::perms(0644));
  EXPECT_TRUE(save_file::MayWrite(file));
}

}  // namespace
