#pragma once

#include <QObject>
#include <QUndoStack>
#include <cstdint>
#include <filesystem>

#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"

// The module being edited: its lines (a module table, the one the game plays in the program), the
// file they belong to, the file's Main section as last read or written, and the history of its
// changes. Every change of the lines is one step of the history, undone and redone whole; the
// module is modified exactly while the history stands elsewhere than where it was last saved.
// Views show the table and are told of each change by the table itself.
class ModuleDocument : public QObject {
  Q_OBJECT

 public:
  // The rows a step writes, by their numbers.
  using Rows = ModuleTable::Rows;

  explicit ModuleDocument(ModuleTable& table, QObject* parent = nullptr);
  ~ModuleDocument() override;

  ModuleTable& Table() const { return table_; }
  // The file open; empty when none is.
  const std::filesystem::path& FileName() const { return fileName_; }
  // True for a file named but not there yet, which the first save creates.
  bool NewFile() const { return newFile_; }
  const module_file::Properties& Properties() const { return properties_; }
  bool Modified() const { return !history_.isClean(); }
  QUndoStack& History() { return history_; }

  // No lines, no file, no history.
  void New();
  // The lines and properties of File, with a new history. A file that does not exist opens as an
  // empty module under its name, as long as its folder does; anything else that cannot be read
  // raises, and the document keeps all it had.
  void Open(const std::filesystem::path& file);
  // Writes the rows into the file open, which must be named; on failure raises and stays
  // modified. The history stays, with its clean point here.
  void Save();
  // Names File as the module's file and writes the rows there, unless no row holds text.
  void SaveAs(const std::filesystem::path& file);
  // Writes Properties into the file's Main section at once, then holds them.
  void SetProperties(module_file::Properties properties);

  // One step each, named for the history: the row's five cells replaced («правка строки N»), no
  // step when they stay the same; a row added after the last one, numbered («новая строка N»),
  // or the first row itself when the table is that one row and it is blank.
  void EditRow(std::int32_t row, const ModuleTable::Row& cells);
  void AddLine();
  // The step every change of the rows is made of: Rows written over the table's rows of the same
  // numbers, and the row count set, as one step called Caption (cp1251). Row operations build
  // their Rows and call this.
  void Change(const std::string& caption, Rows rows, std::int32_t rowCount);

 Q_SIGNALS:
  // Another module, or none, by New or Open: its lines, its file and a history of its own.
  void Reset();
  // The module saved under another name.
  void FileChanged();

 private:
  class Step;

  // Starts the history of the module of File anew.
  void Begin(std::filesystem::path file, bool newFile);
  void Write(const std::filesystem::path& file);

  ModuleTable& table_;
  std::filesystem::path fileName_;
  bool newFile_ = false;
  module_file::Properties properties_;
  QUndoStack history_;
};

// The document of the running program, over the table the game plays: the editor window edits it
// and the game empties it before every module it loads.
ModuleDocument& ProgramDocument();
