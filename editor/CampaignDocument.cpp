/*
 * Holds a text file as two parallel vectors, the lines and their line ends, and changes them
 * through an undo stack. An edit copies both into a Text, alters the copy and pushes it as a Step;
 * the push itself runs the step's redo, which puts the copy in place and emits Changed. Load sets
 * the text without a step and empties the history, and Save joins lines and ends back into bytes.
 * The two vectors must keep the same length, since Bytes reads them by one index.
 */
#include "editor/CampaignDocument.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

#include "platform/Files.h"
#include "platform/SaveFile.h"

namespace {

// A Windows file's line end, for a script that has none yet.
constexpr std::string_view kDefaultEnd = "\r\n";

}  // namespace

// Keeps the whole text from before and after the change, so undoing needs no reverse operation.
// The stack that owns the steps is a member of the document, so their reference to it stays valid.
class CampaignDocument::Step : public QUndoCommand {
 public:
  Step(CampaignDocument& document, const QString& caption, Text before, Text after)
      : QUndoCommand(caption),
        document_(document),
        before_(std::move(before)),
        after_(std::move(after)) {}

  void redo() override { document_.Apply(after_); }
  void undo() override { document_.Apply(before_); }

 private:
  CampaignDocument& document_;
  Text before_;
  Text after_;
};

CampaignDocument::CampaignDocument(QObject* parent) : QObject(parent) {
  connect(&known_, &KnownFile::ChangedElsewhere, this, &CampaignDocument::ChangedElsewhere);
}

void CampaignDocument::Load(std::filesystem::path file) {
  std::error_code error;
  const bool exists = std::filesystem::exists(file, error);
  const files::Snapshot snapshot = exists ? files::ReadSnapshot(file) : files::Snapshot();
  const std::string& bytes = snapshot.bytes;
  Text text;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    // "\r\n" counts as one end, a lone "\r" or "\n" as one too. In "a\r\nb" the end found at 1
    // runs to 3, and i is set to 2 so that the loop goes on at "b".
    const std::size_t end =
        bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
    text.lines.push_back(bytes.substr(start, i - start));
    text.ends.push_back(bytes.substr(i, end - i));
    start = end;
    i = end - 1;
  }
  // A tail without a line end gets an empty one, which keeps the vectors equally long. A file that
  // closes with a line end gets no empty line after it.
  if (start < bytes.size()) {
    text.lines.push_back(bytes.substr(start));
    text.ends.emplace_back();
  }
  // Reached only once the read has succeeded: if it raises, the former file, lines and history all
  // stay.
  file_ = std::move(file);
  known_.Know(file_, snapshot.identity);
  // Cleared before Apply, so that whoever hears Changed already finds the document unmodified.
  history_.clear();
  Apply(text);
}

void CampaignDocument::Apply(const Text& text) {
  lines_ = text.lines;
  ends_ = text.ends;
  Q_EMIT Changed();
}

std::string CampaignDocument::CommonEnd() const {
  std::map<std::string, int> counts;
  for (const std::string& end : ends_) {
    if (!end.empty()) ++counts[end];
  }
  // On a tie the first key in the map's order wins: with two "\n" and two "\r\n", the answer is
  // "\n".
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() ? std::string(kDefaultEnd) : most->first;
}

void CampaignDocument::Push(const QString& caption, Text after) {
  history_.push(new Step(*this, caption, Text{lines_, ends_}, std::move(after)));
}

// The line before the new one ends as the file's lines end; the new one ends as the last did.
void CampaignDocument::Append(const std::string& line) {
  Text after{lines_, ends_};
  if (after.ends.empty()) {
    after.ends.push_back(CommonEnd());
  } else {
    // Ends {"\r\n", ""} become {"\r\n", "\r\n", ""}: the former last line gets a real end, and the
    // new one takes over the missing one.
    after.ends.insert(after.ends.end() - 1,
                      after.ends.back().empty() ? CommonEnd() : after.ends.back());
  }
  after.lines.push_back(line);
  Push(QString::fromUtf8("добавить в кампанию"), std::move(after));
}

void CampaignDocument::MoveUp(std::size_t index) {
  if (index == 0 || index >= lines_.size()) return;
  Text after{lines_, ends_};
  std::swap(after.lines[index - 1], after.lines[index]);
  Push(QString::fromUtf8("строка сценария выше"), std::move(after));
}

void CampaignDocument::MoveDown(std::size_t index) {
  if (index + 1 >= lines_.size()) return;
  Text after{lines_, ends_};
  std::swap(after.lines[index], after.lines[index + 1]);
  Push(QString::fromUtf8("строка сценария ниже"), std::move(after));
}

// The last line's end stays the last, so that a file without a final line end keeps none.
void CampaignDocument::Remove(std::size_t index) {
  if (index >= lines_.size()) return;
  Text after{lines_, ends_};
  after.lines.erase(after.lines.begin() + static_cast<std::ptrdiff_t>(index));
  // Taking out the last of three lines erases the end at 1, not at 2, so the file's final end
  // survives. A sole line goes with its own end.
  const std::size_t end = index + 1 == after.ends.size() && index > 0 ? index - 1 : index;
  after.ends.erase(after.ends.begin() + static_cast<std::ptrdiff_t>(end));
  Push(QString::fromUtf8("убрать из кампании"), std::move(after));
}

std::string CampaignDocument::Bytes() const {
  std::string bytes;
  for (std::size_t i = 0; i < lines_.size(); ++i) bytes += lines_[i] + ends_[i];
  return bytes;
}

void CampaignDocument::Save(Overwrite overwrite) {
  // Replace gives the identity of the file as written, which becomes the known one. If it raises,
  // setClean is not reached and the document stays modified.
  known_.Know(file_, save_file::Replace(file_, Bytes(), known_.Expected(overwrite)));
  history_.setClean();
}
