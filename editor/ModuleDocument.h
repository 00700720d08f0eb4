#pragma once

#include <QObject>
#include <QUndoStack>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/KnownFile.h"
#include "engine/ModuleFile.h"
#include "engine/ModuleTable.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/Profile.h"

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
  // How a module without a file is named where the editor lists modules by their names.
  static constexpr std::string_view kUnnamed = "(новый модуль)"_cp;
  // True for a file named but not there yet, which the first save creates.
  bool NewFile() const { return newFile_; }
  const module_file::Properties& Properties() const { return properties_; }
  bool Modified() const { return !history_.isClean(); }
  QUndoStack& History() { return history_; }
  // The lines, numbered from 1, from whose values the last Open dropped NUL characters: a saved
  // value cannot hold one. The module is then modified from the start.
  const std::vector<std::int32_t>& DroppedNulLines() const { return droppedNulLines_; }
  // True when the last Open dropped NUL characters from the properties, which the properties'
  // write would otherwise refuse forever; the file keeps them until the properties are written.
  bool DroppedNulInProperties() const { return droppedNulInProperties_; }
  // True when the file is no longer what this document last read or wrote: another program
  // changed it.
  bool ChangedOnDisk() const;
  // The file as this document last read or wrote it.
  const files::Identity& KnownIdentity() const { return known_.Identity(); }

  // How the bytes of a module file are read: as the game reads them, or as UTF-8 or UTF-16 LE
  // recoded into the code page.
  enum class Encoding { kCodePage, kUtf8, kUtf16 };
  // Told the encoding a module is written in, when that is not the code page, gives the one to read
  // it in: the author's answer whether to recode it.
  using Recoding = std::function<Encoding(Encoding written)>;

  // The module file as saving the rows now would leave it: the file's own bytes with the rows
  // written over them and the sections of deleted lines gone, or the rows alone when there is no
  // file yet. Refuses nothing: the checks read it, and the recovery keeps it against a crash, also
  // while rows hold letters the code page lacks, which only a save refuses.
  std::string SavedBytes() const;

  // No lines, no file, no history.
  void New();
  // The lines and properties of File, each value whole, with a new history; temporary files that
  // a killed save left beside it go. A file that does not exist opens as an empty module under its
  // name, as long as its folder does; anything else that cannot be read raises, and the document
  // keeps all it had. A module written in UTF-8 or UTF-16 is read as Recode answers, from the one
  // reading of the file, before the document changes (without Recode, as the game reads it).
  // Recoded, the module is modified from the start, and its next save writes the whole file in the
  // code page.
  void Open(const std::filesystem::path& file, const Recoding& recode = {});
  // Writes the rows into the file open, which must be named; on failure raises and stays
  // modified. The history stays, with its clean point here. Raises save_file::ChangedElsewhere,
  // writing nothing, when another program changed the file (or created it) since, unless told to
  // write over it: the caller asks. Raises, writing nothing, while rows hold letters the code page
  // lacks.
  void Save(Overwrite overwrite = Overwrite::kIfUnchanged);
  // Names File as the module's file and writes the rows there, unless there is nothing to write.
  // A file not there yet becomes a copy of the module: everything the current file holds that the
  // table does not (Main, comments, sections past the table), or the Main record of a module never
  // saved; the rows go into an existing file as Save puts them, its other content kept.
  void SaveAs(const std::filesystem::path& file);
  // Writes Properties into the file's Main section at once, then holds them.
  void SetProperties(module_file::Properties properties);

  // The module of File with the lines of Content, SavedBytes kept from an earlier run; modified,
  // since the file does not hold them. Saves start from Content, so that lines deleted before
  // the crash stay deleted. Known is the file as that run knew it (the file as it is now when
  // unknown): what another program wrote there since is told at once, as a change of the open
  // module is, and a save asks before it writes over it.
  void Recover(const std::filesystem::path& file, const std::string& content,
               const std::optional<files::Identity>& known);

  // The rows of a module recoded from UTF-8 or UTF-16 whose text has letters the code page lacks,
  // shown as "?" in the table; an edit of a row takes it off, a move takes it along, and undo and
  // redo bring back what the step found.
  const std::set<std::int32_t>& ForeignRows() const { return foreignRows_; }
  // The lines of the file beyond the ones the table holds, which stay in the file.
  module_file::Beyond HiddenLines() const { return hidden_; }

  // One step each, named for the history: the row's five cells replaced («правка строки N»), a
  // line without a number given its own (module_file::LineNumber), no step when they stay the same;
  // a row added after the last one, numbered («новая строка N»), or the first row itself when the
  // table is that one row and it is blank; none, and false, when the table has kEditorLines rows
  // already.
  void EditRow(std::int32_t row, const ModuleTable::Row& cells);
  bool AddLine();

  // Rows First to First + Count - 1, from 0.
  struct Span {
    std::int32_t first = 0;
    std::int32_t count = 0;
    bool operator==(const Span&) const = default;
  };

  // The operations that move, insert and remove rows, each one step. After each, every row that is
  // a line has its number in N, and every line jump (Go a number) leads to the row it led to
  // before, at its new number; a jump to a row removed is emptied. Copies and pasted rows that
  // jump to a line among the rows copied lead to its copy. Result codes and adventure jumps stay
  // as written. In a module with gaps, the lines beyond the last row come into the table with the
  // first such step. Each returns the rows it moved or made, or none when it did nothing: a move
  // at the table's end, or more rows than kEditorLines, which Fits tells beforehand.
  bool Fits(std::int32_t added) const;
  // A new empty row at Row, above the row there; at the end for a Row past the last.
  std::optional<Span> InsertLine(std::int32_t row);
  // The rows removed; Cut names its step so, for the rows that went to the clipboard.
  std::optional<Span> DeleteLines(Span rows);
  std::optional<Span> CutLines(Span rows);
  std::optional<Span> MoveUp(Span rows);
  std::optional<Span> MoveDown(Span rows);
  // Copies of the rows below them.
  std::optional<Span> Duplicate(Span rows);
  // Cells as rows at Row, above the row there; a line break in a cell becomes a bar, the line
  // break of a module's text. The rows the last Cut took, pasted into the table it left, are
  // moved there: every jump leads to the line it led to before the cut.
  std::optional<Span> Paste(std::int32_t row, std::vector<ModuleTable::Row> cells);
  std::vector<ModuleTable::Row> CellsOf(Span rows) const;
  // The rows outside Rows whose line jumps lead into them, by the row they lead to.
  std::map<std::int32_t, std::vector<std::int32_t>> JumpsInto(Span rows) const;

  // The step every change of the rows is made of: Rows written over the table's rows of the same
  // numbers, and the row count set, as one step called Caption (cp1251). Row operations build
  // their Rows and call this.
  void Change(const std::string& caption, Rows rows, std::int32_t rowCount);

 Q_SIGNALS:
  // Another module, or none, by New or Open: its lines, its file and a history of its own.
  void Reset();
  // The module saved under another name.
  void FileChanged();
  // Another program changed the file open: told once for each content it is given.
  void ChangedElsewhere();

 private:
  class Step;

  // A row of the table after a row operation: the row of that number as it is, or new cells.
  struct Placed {
    std::int32_t from = -1;
    ModuleTable::Row cells;
    // New cells copied from a row with letters the code page lacks, shown as "?".
    bool foreign = false;
  };

  // Rows numbered from 0 as an operation finds them, and those of them that hold letters the code
  // page lacks.
  struct Arrangement {
    std::vector<ModuleTable::Row> rows;
    std::set<std::int32_t> foreign;
  };
  // The rows of the last Cut: which they were, the table before it and after it, and what it took.
  struct Cut {
    Span rows;
    Arrangement before;
    std::vector<ModuleTable::Row> taken;
    std::vector<ModuleTable::Row> left;
  };

  // The rows the operations act on: the row count, and the lines beyond it that a module with
  // gaps left there; none for the blank row of an empty module.
  std::int32_t Extent() const;
  // The rows First to End - 1 as they are.
  std::vector<Placed> Kept(std::int32_t first, std::int32_t end) const;
  std::optional<Span> Remove(Span rows, std::string_view action);
  Arrangement Current() const;
  std::optional<Span> MoveCut(std::int32_t at);
  std::optional<Span> Restructure(const std::string& caption, std::vector<Placed> order, Span made);
  std::optional<Span> Restructure(const std::string& caption, std::vector<Placed> order, Span made,
                                  const Arrangement& from);

  // Change, with the rows that hold letters the code page lacks after it.
  void Push(const std::string& caption, Rows rows, std::int32_t rowCount,
            std::set<std::int32_t> foreign);
  // Starts the history of the module of File anew.
  void Begin(std::filesystem::path file, bool newFile, const files::Identity& identity);
  // The identity of the file written.
  files::Identity Write(const std::optional<files::Identity>& expected);
  void WriteRows(profile::ProfileWriter& module) const;
  // The file as this document now knows it, of Identity, and followed for changes.
  void Know(const files::Identity& identity);
  // What a save to File starts from; Writer refuses while rows hold letters the code page lacks.
  void RefuseForeignLetters() const;
  profile::ProfileWriter Writer(const std::filesystem::path& file) const;
  profile::ProfileWriter Base(const std::filesystem::path& file) const;
  void ReadModule(const std::string& bytes, Encoding encoding);

  ModuleTable& table_;
  std::filesystem::path fileName_;
  bool newFile_ = false;
  module_file::Properties properties_;
  // The lines of the file that the rows stand for; a save erases those no row holds any more.
  std::set<std::int32_t> heldLines_;
  // The bytes saves start from until one has written them, in place of the file's: the file as
  // recoded from UTF-8 or UTF-16, or the module as a recovery kept it.
  std::optional<std::string> base_;
  std::set<std::int32_t> foreignRows_;
  // Until another module is opened: a paste of these rows into the table the cut left is a move.
  std::optional<Cut> cut_;
  module_file::Beyond hidden_;
  QUndoStack history_;
  std::vector<std::int32_t> droppedNulLines_;
  bool droppedNulInProperties_ = false;
  KnownFile known_;
};

// The encoding a module's Bytes are written in: kUtf8 for UTF-8 with letters beyond ASCII, kUtf16
// after the UTF-16 LE byte order mark, else kCodePage.
ModuleDocument::Encoding WrittenEncoding(std::string_view bytes);

// The document of the running program, over the table the game plays: the editor window edits it
// and the game empties it before every module it loads.
ModuleDocument& ProgramDocument();
