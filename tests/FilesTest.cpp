#include "platform/Files.h"

#include <gtest/gtest.h>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Paths.h"
#include "tests/ErrorText.h"
#include "tests/TestFolder.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

TEST(FilesSplitLines, Endings) {
  struct Case {
    std::string text;
    Lines expected;
  };
  // A final ending closes its line and starts no new one, so "a\n" is one line while "\n" is one
  // empty line. The explicit length 5 keeps the NUL inside the string; the split stops there,
  // dropping "b" and the whole line "c" after it.
  const std::vector<Case> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\n", {"a", "b", "c"}},
      {"a\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {std::string("a\0b\nc", 5), {"a"}},
      {"\r\n\r\n", {"", ""}},
      // CR CR is two endings, and LF CR is too: only CR LF counts as one.
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {std::string("Ёж\r\nлес"_cp), {std::string("Ёж"_cp), std::string("лес"_cp)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::SplitLines(c.text), c.expected) << testing::PrintToString(c.text);
  }
}

class FilesOnDisk : public testing::Test {
 protected:
  std::string OpenError(const fs::path& path, const std::string& reason) const {
    return std::string("Не удалось открыть файл «"_cp) + paths::Display(path) +
           std::string("»: "_cp) + cp1251::FromUnicode(QString::fromUtf8(reason));
  }

  TestFolder folder_;
};

TEST_F(FilesOnDisk, ReadAllKeepsEveryByte) {
  std::string bytes;
  // 7 and 256 share no factor, so each run of 256 bytes holds every byte value once, NUL, CR and
  // LF among them. A read that stops at NUL or translates line endings would not match.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  const fs::path file = folder_.Write("big.bin", bytes);
  EXPECT_EQ(files::ReadAll(file), bytes);
  EXPECT_EQ(files::ReadAll(folder_.Write("empty.txt", "")), "");
}

TEST_F(FilesOnDisk, LoadLines) {
  const fs::path file = folder_.Write("strings/ru/game.txt", "Герой\r\nЛес\n\nКонец\r\n"_cp);
  EXPECT_EQ(files::LoadLines(file),
            (Lines{std::string("Герой"_cp), std::string("Лес"_cp), "", std::string("Конец"_cp)}));
}

TEST_F(FilesOnDisk, OpenErrorsNameThePathAndTheReason) {
  const fs::path missing = folder_.path() / std::string("нет.txt");
  EXPECT_EQ(ErrorOf([&] { files::ReadAll(missing); }), OpenError(missing, "нет такого файла"));
  EXPECT_EQ(ErrorOf([&] { files::LoadLines(missing); }), OpenError(missing, "нет такого файла"));

  fs::create_directories(folder_.path() / "forest");
  const fs::path dir = folder_.path() / "forest";
  EXPECT_EQ(ErrorOf([&] { files::ReadAll(dir); }), OpenError(dir, "это папка"));
  EXPECT_EQ(ErrorOf([&] { files::LoadLines(dir); }), OpenError(dir, "это папка"));
}

// Only the absence of the file is told without an exception; a file there that cannot be read
// raises as ReadAll does.
TEST_F(FilesOnDisk, ReadIfThereTellsAMissingFile) {
  EXPECT_EQ(files::ReadIfThere(folder_.Write("skaz.ini", "[Window]\r\n")), "[Window]\r\n");
  EXPECT_EQ(files::ReadIfThere(folder_.path() / "missing.ini"), std::nullopt);
  EXPECT_EQ(files::ReadIfThere(folder_.path() / "missing" / "skaz.ini"), std::nullopt);
  fs::create_directories(folder_.path() / "forest");
  const fs::path dir = folder_.path() / "forest";
  EXPECT_EQ(ErrorOf([&] { files::ReadIfThere(dir); }), OpenError(dir, "это папка"));
}

TEST_F(FilesOnDisk, IsReadable) {
  const fs::path file = folder_.Write("a", "x");
  fs::create_directories(folder_.path() / "dir");
  EXPECT_TRUE(files::IsReadable(file));
  EXPECT_FALSE(files::IsReadable(folder_.path() / "dir"));
  EXPECT_FALSE(files::IsReadable(folder_.path() / "missing"));
  // The system would open the existing "a" for this name, cut at the NUL.
  EXPECT_FALSE(files::IsReadable(fs::path(file.native() + std::string("\0b", 2))));
}

// Archives carry FIFOs, devices and links to them; a FIFO once held the game in open() for ever
// and a link to /dev/zero read until memory ran out.
TEST_F(FilesOnDisk, OnlyRegularFilesOfBoundedSizeAreRead) {
  ASSERT_EQ(::mkfifo((folder_.path() / "portrait.bmp").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", folder_.path() / "zero.mdl");
  fs::create_symlink("/dev/null", folder_.path() / "null.txt");
  fs::create_directories(folder_.path() / "dir");
  fs::create_symlink(folder_.path() / "dir", folder_.path() / "dir-link");
  // Sparse: no 64 MiB are written.
  std::filesystem::resize_file(folder_.Write("huge.mdl", ""), files::kMaxFileSize + 1);
  std::filesystem::resize_file(folder_.Write("limit.mdl", ""), files::kMaxFileSize);
  folder_.Write("real.txt", "x");
  fs::create_symlink(folder_.path() / "real.txt", folder_.path() / "link.txt");

  struct Case {
    std::string name;
    std::string reason;  // empty: readable
  };
  const std::vector<Case> cases = {
      {"portrait.bmp", "нет такого файла"},
      {"zero.mdl", "нет такого файла"},
      {"null.txt", "нет такого файла"},
      {"dir", "это папка"},
      {"dir-link", "это папка"},
      {"huge.mdl", "файл слишком велик"},
      {"limit.mdl", ""},
      {"link.txt", ""},
  };
  // Should opening block again, the process ends here instead of hanging the test run.
  ::alarm(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder_.path() / c.name;
    EXPECT_EQ(files::IsReadable(path), c.reason.empty());
    if (c.reason.empty()) continue;
    EXPECT_EQ(ErrorOf([&] { files::ReadAll(path); }), OpenError(path, c.reason));
    EXPECT_EQ(ErrorOf([&] { files::LoadLines(path); }), OpenError(path, c.reason));
  }
  EXPECT_EQ(files::ReadAll(folder_.path() / "link.txt"), "x");
  for (const Case& c : cases) {
    EXPECT_EQ(files::IsTooLarge(folder_.path() / c.name), c.name == "huge.mdl") << c.name;
  }
  ::alarm(0);
}

// The editor notices another program's change of its module by the file's identity.
TEST_F(FilesOnDisk, IdentityChangesWithTheContentAndTheTime) {
  const fs::path file = folder_.Write("a.mdl", "[1]\r\nLine=1\r\n");
  const files::Identity first = files::IdentityOf(file);
  EXPECT_TRUE(first.exists);
  EXPECT_EQ(first.size, 13u);
  EXPECT_EQ(files::IdentityOf(file), first) << "nothing changed";

  const auto time = fs::last_write_time(file);
  folder_.Write("a.mdl", "[1]\r\nLine=2\r\n");
  fs::last_write_time(file, time);
  EXPECT_NE(files::IdentityOf(file), first) << "same size and time, other bytes";

  folder_.Write("a.mdl", "[1]\r\nLine=1\r\n");
  fs::last_write_time(file, time + std::chrono::seconds(1));
  EXPECT_NE(files::IdentityOf(file), first) << "same bytes, written again";

  // A file read whole and one looked at in blocks are known alike, a byte past the first block
  // telling them apart; and so is an empty one.
  for (const std::size_t size : {std::size_t{0}, std::size_t{65536}, std::size_t{200000}}) {
    std::string bytes(size, 'x');
    const fs::path large = folder_.Write("large.mdl", bytes);
    const files::Identity read = files::ReadSnapshot(large).identity;
    EXPECT_EQ(files::IdentityOf(large), read) << size;
    if (size == 0) continue;
    bytes[size - 1] = 'y';
    const auto stamped = fs::last_write_time(large);
    folder_.Write("large.mdl", bytes);
    fs::last_write_time(large, stamped);
    EXPECT_NE(files::IdentityOf(large), read) << size;
  }

  EXPECT_FALSE(files::IdentityOf(folder_.path() / "missing.mdl").exists);
  EXPECT_EQ(files::IdentityOf(folder_.path() / "missing.mdl"), files::Identity{});
}

}  // namespace
