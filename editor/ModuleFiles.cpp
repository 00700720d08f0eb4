#include "editor/ModuleFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QMenu>
#include <QUndoStack>

#include "editor/CampaignDocument.h"
#include "editor/RecentModules.h"
#include "editor/RecoveryKeeper.h"
#include "engine/ModuleList.h"
#include "engine/Settings.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Services.h"
#include "platform/UserFolders.h"
#include "texts/verdax.h"

namespace {

namespace fs = std::filesystem;

// The titles of the questions and messages, each saying what it is about.
constexpr std::string_view kOpenTitle = "Открыть модуль"_cp;
constexpr std::string_view kLeaveTitle = "Несохранённые изменения"_cp;
constexpr std::string_view kChangedTitle = "Модуль изменён"_cp;
constexpr std::string_view kSaveTitle = "Сохранить"_cp;
constexpr std::string_view kRecentTitle = "Недавние"_cp;
constexpr std::string_view kUtf8Question =
    "Модуль записан в UTF-8, а игра читает Windows-1251. Перекодировать?"_cp;
// As is, the game reads such a module in its code page, a letter the code page lacks as "?".
constexpr std::string_view kUtf16Question =
    "Модуль записан в UTF-16, а игра читает Windows-1251. Перекодировать?"_cp;
constexpr std::string_view kRecode = "Перекодировать"_cp;
constexpr std::string_view kAsIs = "Открыть как есть"_cp;
constexpr std::string_view kSaveQuestion = "Приключение изменено. Сохранить изменения?"_cp;
constexpr std::string_view kSaveScriptQuestion =
    "Сценарий кампании изменён. Сохранить изменения?"_cp;
constexpr std::string_view kSave = "Сохранить"_cp;
constexpr std::string_view kDiscard = "Не сохранять"_cp;
constexpr std::string_view kCancel = "Отмена"_cp;
constexpr std::string_view kNewModule = "Новый модуль: "_cp;
constexpr std::string_view kNulInProperties =
    "В свойствах модуля был символ NUL; он удалён, свойства сохранятся без него"_cp;
// The notice of a module whose folder, or whose own file, is read-only, around its name.
constexpr std::string_view kReadOnlyFolder = "Папка «"_cp;
constexpr std::string_view kReadOnlyFile = "Файл «"_cp;
constexpr std::string_view kReadOnlyClosing =
    "» закрыт для записи. Изменения этого модуля сохраните в свою папку командой "
    "«Сохранить как»."_cp;
constexpr std::string_view kReadOnlyFolderClosing =
    "» закрыта для записи. Изменения этого модуля сохраните в свою папку командой "
    "«Сохранить как»."_cp;
constexpr std::string_view kChangedElsewhere =
    "Модуль изменён другой программой. Загрузить заново?"_cp;
constexpr std::string_view kReload = "Загрузить заново"_cp;
constexpr std::string_view kKeepMine = "Оставить мой"_cp;

// The folder the game reads the modules of its language from, relative to the game folder.
std::string LanguageModules(const std::string& language) {
  return "modules/" + language;
}

// The dialogs start where the game reads its modules, so that a name typed there is one it finds.
Services::FileDialogRequest ModuleDialog(const fs::path& file, const std::string& language) {
  return {LanguageModules(language), paths::Display(file), std::string("Модуль Kvel|*.mdl"_cp),
          "mdl", std::string("Открыть приключение"_cp)};
}

// Whether the game finds File by a name of its language's modules.
bool GameReads(const GameFolder& game, const fs::path& file, const std::string& language) {
  const module_list::Modules modules = module_list::List(game, language);
  const module_list::Module* reached = modules.Reached(module_list::NameOf(game, file, language));
  std::error_code error;
  return reached != nullptr && fs::equivalent(reached->file, file, error);
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// By the rights this process writes with, which for root may be fewer than its own: an installed
// game folder is read-only, and a module of it must be saved elsewhere; so is a file whose own
// mode forbids writing it, which a plain editor would not write either.
bool IsReadOnly(const fs::path& file) {
  return !file.empty() && !save_file::MayWrite(file);
}

bool InReadOnlyFolder(const fs::path& file) {
  return ::faccessat(AT_FDCWD, FolderOf(file).c_str(), W_OK, AT_EACCESS) != 0;
}

std::string ReadOnlyNotice(const fs::path& file) {
  return InReadOnlyFolder(file) ? std::string(kReadOnlyFolder) + paths::Display(FolderOf(file)) +
                                      std::string(kReadOnlyFolderClosing)
                                : std::string(kReadOnlyFile) + paths::Display(file.filename()) +
                                      std::string(kReadOnlyClosing);
}

// «В строках 3, 7 был символ NUL; он удалён».
std::string NulDroppedNotice(const std::vector<std::int32_t>& lines) {
  std::string numbers;
  for (const std::int32_t line : lines) {
    if (!numbers.empty()) numbers += ", ";
    numbers += IntToText(line);
  }
  return std::string(lines.size() == 1 ? "В строке "_cp : "В строках "_cp) + numbers +
         std::string(" был символ NUL; он удалён"_cp);
}

// The user's own folder of modules in the game's language, $XDG_DATA_HOME/skaz/modules/LANG, made
// when it does not exist yet. A folder that cannot be made leaves the dialog to open where it
// can: the author still chooses where to save.
fs::path UserModuleFolder(const std::string& language) {
  const fs::path folder =
      user_folders::Data() / "modules" / paths::FromDisplay(language).filename();
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder;
}

// Save As of a read-only module starts in the user's own folder, the module's name proposed.
Services::FileDialogRequest SaveDialog(const fs::path& file, const std::string& language) {
  Services::FileDialogRequest request = ModuleDialog(file, language);
  request.title = "Сохранить приключение"_cp;
  if (IsReadOnly(file)) {
    request.initialFolder = paths::Display(UserModuleFolder(language));
    request.fileName = paths::Display(file.filename());
  }
  return request;
}

// The answer to a question on unsaved changes; closing the box is Cancel.
enum class Unsaved { kSave, kDiscard, kCancel };

Unsaved AskOnUnsaved(std::string_view question) {
  const std::size_t answer =
      services().Ask({std::string(question), std::string(kLeaveTitle)},
                     {std::string(kSave), std::string(kDiscard), std::string(kCancel)});
  return answer == 0 ? Unsaved::kSave : answer == 1 ? Unsaved::kDiscard : Unsaved::kCancel;
}

}  // namespace

bool SavedAsking(const std::function<void(Overwrite)>& save) {
  try {
    save(Overwrite::kIfUnchanged);
    return true;
  } catch (const save_file::ChangedElsewhere&) {
    const std::size_t reply =
        services().Ask({std::string(save_file::kOverwriteQuestion), std::string(kSaveTitle)},
                       {std::string(save_file::kOverwrite), std::string(save_file::kCancel)});
    if (reply != 0) return false;
  }
  save(Overwrite::kAnyway);
  return true;
}

ModuleFiles::ModuleFiles(ModuleDocument& document, CampaignDocument& campaign,
                         const GameFolder& folder, QMenu& recent, QObject* owner)
    : QObject(owner), document_(document), campaign_(campaign), folder_(folder), recent_(recent) {
  // Saved, or undone back to the save: nothing is left to recover.
  connect(&document_.History(), &QUndoStack::cleanChanged, this, [this](bool clean) {
    if (clean && recovery_ != nullptr) Guarded([this] { recovery_->Keep(); });
  });
  ShowRecent();
}

ModuleFiles::~ModuleFiles() {
  recent_modules::Flush();
}

std::string ModuleFiles::Language() const {
  return settings::Language(folder_);
}

void ModuleFiles::New() {
  if (MayLeave()) document_.New();
}

void ModuleFiles::ChooseAndOpen() {
  if (!MayLeave()) return;
  if (const auto chosen = services().AskOpenFile(ModuleDialog(document_.FileName(), Language()))) {
    Open(*chosen);
  } else {
    Q_EMIT Refreshed();
  }
}

// A module in UTF-8 would read as garbage, one in UTF-16 would lose the letters the code page
// lacks; the author says whether to recode it.
ModuleDocument::Encoding ModuleFiles::AskRecoding(ModuleDocument::Encoding written) const {
  const std::string_view question =
      written == ModuleDocument::Encoding::kUtf8 ? kUtf8Question : kUtf16Question;
  const std::size_t answer = services().Ask({std::string(question), std::string(kOpenTitle)},
                                            {std::string(kRecode), std::string(kAsIs)});
  return answer == 0 ? written : ModuleDocument::Encoding::kCodePage;
}

void ModuleFiles::Open(const fs::path& file) {
  document_.Open(file, [this](ModuleDocument::Encoding written) { return AskRecoding(written); });
  recent_modules::Add(file);
  ShowRecent();
  // The status bar says what a file not there yet becomes, and nothing of an earlier one.
  Q_EMIT Said(document_.NewFile()
                  ? cp1251::ToUnicode(std::string(kNewModule) + paths::Display(file.filename()))
                  : QString());
  Q_EMIT Opened();
  SayWhatWasDropped();
  if (IsReadOnly(file)) services().ShowMessage({ReadOnlyNotice(file), std::string(kOpenTitle)});
}

void ModuleFiles::SayWhatWasDropped() const {
  if (!document_.DroppedNulLines().empty()) {
    services().ShowMessage(
        {NulDroppedNotice(document_.DroppedNulLines()), std::string(kOpenTitle)});
  }
  if (document_.DroppedNulInProperties()) {
    services().ShowMessage({std::string(kNulInProperties), std::string(kOpenTitle)});
  }
}

void ModuleFiles::OpenNamed(const std::string& name) {
  if (MayLeave()) Open(folder_.ModulePath(Language(), name));
}

void ModuleFiles::OpenRecent(const fs::path& file) {
  if (!MayLeave()) return;
  if (!files::IsReadable(file)) {
    recent_modules::Remove(file);
    ShowRecent();
    services().ShowMessage({std::string("Модуля "_cp) + paths::Display(file) +
                                std::string(" больше нет; он убран из недавних."_cp),
                            std::string(kRecentTitle)});
    return;
  }
  Open(file);
}

void ModuleFiles::ShowRecent() {
  recent_.clear();
  const std::vector<fs::path> files = recent_modules::Load();
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path file = files[i];
    QAction* entry = recent_.addAction(QString::number(i + 1) + QStringLiteral(". ") +
                                       QFile::decodeName(file.c_str()));
    entry->setObjectName(QStringLiteral("actRecent") + QString::number(i + 1));
    entry->setStatusTip(QFile::decodeName(file.c_str()));
    connect(entry, &QAction::triggered, this, [this, file] { Guarded([&] { OpenRecent(file); }); });
  }
  recent_.setEnabled(!files.empty());
}

void ModuleFiles::OfferReload() {
  const std::size_t reply =
      services().Ask({std::string(kChangedElsewhere), std::string(kChangedTitle)},
                     {std::string(kReload), std::string(kKeepMine)});
  if (reply == 0) Open(document_.FileName());
}

void ModuleFiles::Save() {
  if (document_.FileName().empty() || IsReadOnly(document_.FileName())) {
    SaveAs();
    return;
  }
  if (SavedAsking([this](Overwrite overwrite) { document_.Save(overwrite); })) {
    if (campaign_.Modified()) SaveCampaign();
    SayWhetherTheGameSees();
  }
  Q_EMIT Ended();
}

void ModuleFiles::SaveAs() {
  if (const auto chosen = services().AskSaveFile(SaveDialog(document_.FileName(), Language()))) {
    document_.SaveAs(*chosen);
    SayWhetherTheGameSees();
  }
  Q_EMIT Ended();
}

void ModuleFiles::SaveCampaign() {
  if (SavedAsking([this](Overwrite overwrite) { campaign_.Save(overwrite); })) {
    Q_EMIT CampaignSaved();
  }
}

// Once for each file, after it is written: a module saved where the game never looks is one the
// author would otherwise look for in the game in vain.
void ModuleFiles::SayWhetherTheGameSees() {
  const fs::path& file = document_.FileName();
  std::error_code error;
  if (file == unseenSaid_ || !fs::exists(file, error) || GameReads(folder_, file, Language())) {
    return;
  }
  unseenSaid_ = file;
  services().ShowMessage(std::string("Игра читает модули только из "_cp) +
                         LanguageModules(Language()) +
                         std::string("/: этот модуль она не увидит"_cp));
}

bool ModuleFiles::MayLeave() {
  if (!document_.Modified()) return true;
  switch (AskOnUnsaved(kSaveQuestion)) {
    case Unsaved::kDiscard:
      if (recovery_ != nullptr) recovery_->Forget();
      return true;
    case Unsaved::kCancel:
      return false;
    case Unsaved::kSave:
      break;
  }
  Guarded([this] { Save(); });
  return !document_.Modified();
}

bool ModuleFiles::MayEnd() {
  if (!MayLeave()) return false;
  if (!campaign_.Modified()) return true;
  switch (AskOnUnsaved(kSaveScriptQuestion)) {
    case Unsaved::kDiscard:
      return true;
    case Unsaved::kCancel:
      return false;
    case Unsaved::kSave:
      break;
  }
  Guarded([this] { SaveCampaign(); });
  return !campaign_.Modified();
}

void ModuleFiles::EndCleanly() {
  if (recovery_ != nullptr) recovery_->Forget();
}

void ModuleFiles::BeginRecovery() {
  if (recovery_ != nullptr) return;
  recovery_ = new RecoveryKeeper(document_, this);
  recovery_->Offer();
  Q_EMIT Refreshed();
}

void ModuleFiles::KeepChanges() {
  if (recovery_ != nullptr) recovery_->Keep();
}
