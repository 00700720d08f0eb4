/*
 * Looks up the words of the listed modules' texts in the Russian dictionary and returns the
 * unknown ones as notes. Begin must run first, as the language it sets picks the module list. The
 * notes gather apart from findings_ and replace it only at the end.
 */
#include <set>

#include "check/CampaignChecker.h"
#include "check/Checker.h"
#include "check/Spelling.h"
#include "engine/ModuleList.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace check {

// Only the notes of spelling: what reading the modules finds besides is the campaign check's.
std::vector<Finding> Checker::RunSpelling() {
  Begin();
  const spelling::Dictionary& dictionary = spelling::Dictionary::Russian();
  std::vector<Finding> notes;
  for (const module_list::Module& listed : module_list::List(game_, language_).modules) {
    std::unique_ptr<ModuleRead> module;
    // A module whose reading throws leaves the pointer null and is skipped; the rest are still
    // checked.
    try {
      module = ReadModule(listed.file, listed.name, files::ReadAll(listed.file));
    } catch (...) {
    }
    if (module != nullptr) CheckSpelling(*module, dictionary, notes);
  }
  findings_ = std::move(notes);
  SortFindings(findings_);
  return std::move(findings_);
}

void Checker::CheckSpelling(const ModuleRead& module, const spelling::Dictionary& dictionary,
                            std::vector<Finding>& notes) const {
  for (std::int32_t row = 0; row < module_file::kPlayerLines; ++row) {
    if (!module.present[static_cast<std::size_t>(row + 1)]) continue;
    const QString text = cp1251::ToUnicode(module.Cell(ModuleTable::kText, row));
    // Made anew for each row: a word repeated in one text gives one note, but gives another in a
    // later row.
    std::set<QString> said;
    for (const spelling::Word& word : dictionary.Unknown(text)) {
      const QString unknown = text.mid(word.start, word.length);
      if (!said.insert(unknown).second) continue;
      notes.push_back(
          {module.file, module.LineOf(row), Severity::kNote, "spelling",
           Say("слово «%1» не найдено в словаре"_cp, "the word \"%1\" is not in the dictionary",
               {cp1251::FromUnicode(unknown)})});
    }
  }
}

std::vector<Finding> CheckSpelling(const GameFolder& game) {
  return Checker(game).RunSpelling();
}

}  // namespace check
