#include "check/PlayFiles.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "graphics/Pictures.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "texts/GameTexts.h"

namespace play_files {
namespace {

namespace fs = std::filesystem;

// Which file a path names and the state it is in, as far as its content and whether it can be
// read are concerned; or the reason there is no such file.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  mode_t mode = 0;
  std::int64_t modified = 0;  // nanoseconds
  std::int64_t changed = 0;   // nanoseconds: a change of mode or owner leaves the modified time
  int error = 0;

  bool operator==(const Stamp&) const = default;
};

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

Stamp StampOf(const fs::path& file) {
  // A name with a NUL byte in it names no file: the system would look at a shorter name.
  if (file.native().find('\0') != std::string::npos) return {.error = EINVAL};
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return {.error = errno};
  return {info.st_dev,
          info.st_ino,
          info.st_size,
          info.st_mode,
          Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim),
          0};
}

// What is parsed from each file, for the whole program: the first use of a file in a run looks at
// its stamp, and parses it again only when that has changed.
template <typename Parsed>
class Store {
 public:
  using Parse = Parsed (*)(const fs::path&);
  explicit Store(Parse parse) : parse_(parse) {}

  std::shared_ptr<const Parsed> Get(const fs::path& file, std::uint64_t run) {
    const std::lock_guard lock(mutex_);
    Entry& entry = entries_[file.native()];
    if (entry.run != run) {
      const Stamp stamp = StampOf(file);
      if (!entry.parsed || !(stamp == entry.stamp)) {
        entry.parsed = std::make_shared<const Parsed>(parse_(file));
        entry.stamp = stamp;
      }
      entry.run = run;
    }
    return entry.parsed;
  }

 private:
  struct Entry {
    Stamp stamp;
    std::uint64_t run = 0;
    std::shared_ptr<const Parsed> parsed;
  };

  Parse parse_;
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

bool ReadableOf(const fs::path& file) {
  return files::IsReadable(file);
}

TextFile TextOf(const fs::path& file) {
  TextFile text;
  try {
    text.lines = files::LoadLines(file);
  } catch (const Error& e) {
    text.error = e.what();
  }
  return text;
}

// The picture loader's own checks and messages: the extension first, then the file.
std::string PictureErrorOf(const fs::path& picture) {
  try {
    (void)pictures::DecoderFor(picture);
  } catch (const Error& unknown) {
    return unknown.what();
  }
  if (files::IsReadable(picture)) return {};
  // Only to have the reader's message: it refuses the file before reading a byte.
  try {
    files::ReadAll(picture);
  } catch (const Error& e) {
    return e.what();
  }
  return {};
}

struct Stores {
  Store<bool> readable{&ReadableOf};
  Store<TextFile> texts{&TextOf};
  Store<module_file::PlayerModule> modules{&module_file::ReadPlayerModule};
  Store<std::string> pictures{&PictureErrorOf};
};

Stores& Shared() {
  static Stores stores;
  return stores;
}

template <typename Parsed>
const Parsed& Remembered(std::unordered_map<std::string, std::shared_ptr<const Parsed>>& memo,
                         const std::string& key, Store<Parsed>& store, const fs::path& file,
                         std::uint64_t run) {
  auto found = memo.find(key);
  if (found == memo.end()) found = memo.emplace(key, store.Get(file, run)).first;
  return *found->second;
}

}  // namespace

std::uint64_t NewRun() {
  static std::atomic<std::uint64_t> runs{0};
  return ++runs;
}

const fs::path& Files::GamePath(std::string_view relative) {
  const std::string key(relative);
  auto found = paths_.find(key);
  if (found == paths_.end()) found = paths_.emplace(key, folder_.Path(relative)).first;
  return found->second;
}

bool Files::IsReadable(const fs::path& file) {
  return Remembered(readable_, file.native(), Shared().readable, file, run_);
}

const TextFile& Files::Text(const fs::path& file) {
  return Remembered(texts_, file.native(), Shared().texts, file, run_);
}

const module_file::PlayerModule& Files::Module(const fs::path& file) {
  return Remembered(modules_, file.native(), Shared().modules, file, run_);
}

const TextFile& Files::Pool(std::string_view language, std::string_view pool) {
  std::string key(language);
  key += '\\';
  key += pool;
  auto found = pools_.find(key);
  if (found == pools_.end()) {
    const fs::path file = folder_.StringsPath(language, std::string(pool) + ".txt");
    found = pools_.emplace(key, Shared().texts.Get(file, run_)).first;
  }
  return *found->second;
}

const std::string& Files::PictureError(const fs::path& file) {
  return Remembered(pictures_, file.native(), Shared().pictures, file, run_);
}

}  // namespace play_files
