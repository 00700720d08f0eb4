#pragma once

#include <QObject>
#include <QUndoStack>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/KnownFile.h"

// The campaign script being edited: the lines of init.txt as the file has them, each with its own
// line end, and the history of their changes, each change one step. Saving replaces the file at
// once, never over another program's change unasked; a line that no change touched keeps its
// bytes, its line end included.
class CampaignDocument : public QObject {
  Q_OBJECT

 public:
  explicit CampaignDocument(QObject* parent = nullptr);

  // The lines of File, with a new history; a missing file reads as no lines, and is created by
  // the first save. Raises when the file is there but cannot be read.
  void Load(std::filesystem::path file);
  const std::filesystem::path& File() const { return file_; }
  // The lines, without their ends, in cp1251.
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Modified() const { return !history_.isClean(); }
  QUndoStack& History() { return history_; }

  // One step each: Line added at the end, with the line end the file uses most; the line at
  // Index moved one place up or down; the line at Index taken out.
  void Append(const std::string& line);
  void MoveUp(std::size_t index);
  void MoveDown(std::size_t index);
  void Remove(std::size_t index);

  // The file as saving would write it.
  std::string Bytes() const;
  // Raises, as every save of the editor does, when the file cannot be replaced, and stays
  // modified; raises save_file::ChangedElsewhere, writing nothing, when another program changed
  // the file (or created it) since it was loaded or saved, unless told to write over it.
  void Save(Overwrite overwrite = Overwrite::kIfUnchanged);
  // True when the file is no longer what this document last read or wrote.
  bool ChangedOnDisk() const { return known_.ChangedOnDisk(); }

 Q_SIGNALS:
  // The lines changed: by a step, its undoing or a load.
  void Changed();
  // Another program changed the file: told once for each content it is given.
  void ChangedElsewhere();

 private:
  class Step;
  // The lines and their ends, the ends by place: a line moved takes the end of its new place, so
  // that the last line keeps the file's last end, or none.
  struct Text {
    std::vector<std::string> lines;
    std::vector<std::string> ends;
  };

  void Push(const QString& caption, Text after);
  void Apply(const Text& text);
  std::string CommonEnd() const;

  std::filesystem::path file_;
  KnownFile known_;
  std::vector<std::string> lines_;
  std::vector<std::string> ends_;
  QUndoStack history_;
};
