// The dialogue player: one line of the module table with its answers, the result codes, and the
// player's choice of an answer.
#include "editor/untLDEMain.h"
#include "engine/untFField.h"
#include "platform/Cp1251.h"
#include "shell/untCMain.h"
#include "texts/GameTexts.h"
#include "texts/verdax.h"

namespace {

constexpr int kAnswers = 5;

bool IsHero(const std::string& face) {
  return face == "Герой"_cp;
}

const std::string& Cell(int column, std::int32_t row) {
  return EditorWindow().SG->Cells(column, row);
}

// Rows past the largest row number read as empty, like any row never written.
std::int32_t RowAfter(std::int32_t row, std::int32_t offset) {
  const std::int64_t next = static_cast<std::int64_t>(row) + offset;
  return next > INT32_MAX ? -1 : static_cast<std::int32_t>(next);
}

}  // namespace

void TfrmCMain::StartModule() {
  LineOffset = 0;
  ShowLine(0);
}

void TfrmCMain::ShowLine(std::int32_t row) {
  InEncounter = false;
  frmFField1->ClearPage();
  const auto answers = frmFField1->Answers();

  frmFField1->STD->SetCaption(PipesToLineBreaks(ExpandTemplate(Cell(ModuleTable::kText, row))));
  ApplyResult(Cell(ModuleTable::kRes, row));

  for (int k = 1; k <= kAnswers; ++k) {
    const std::int32_t answerRow = RowAfter(row, k);
    if (!IsHero(Cell(ModuleTable::kFace, answerRow))) break;
    const std::string& text = Cell(ModuleTable::kText, answerRow);
    const std::string candidate = text.empty() ? std::string() : IntToText(k) + ". " + text;
    answers[k - 1]->SetCaption(ExpandTemplate(candidate));
  }
}

void TfrmCMain::ChooseAnswer(std::int32_t n) {
  ChoicesActive = true;
  const std::int32_t row = RowAfter(LineOffset, n);
  const std::string go = IsHero(Cell(ModuleTable::kFace, row)) ? Cell(ModuleTable::kGo, row) : "";
  ApplyResult(Cell(ModuleTable::kRes, row));

  if (go == "-1") {
    ++ScriptCursor;
    RunScript();
    return;
  }
  std::int32_t line = 0;
  if (!go.empty() && IsAllDigits(go)) {
    line = TextToInt(go);
  } else if (!go.empty() && go.front() == '*') {
    const std::string name = go.substr(1);
    if (IsReadableFile(ModulePath(name))) {
      LoadModule(name);
    } else {
      texts::ShowMissingFile(ModulePath(name));
    }
    return;
  }
  if (line > 0) {
    LineOffset = line - 1;
    ShowLine(line - 1);
  }
}

void TfrmCMain::ApplyResult(const std::string& res) {
  const std::string s = Trim(res);
  if (s.empty()) return;
  const std::string code = LeftChars(s, 2);
  const std::string rest = s.substr(code.size());
  const bool twoParameters = rest.find('|') != std::string::npos;
  const std::string main = twoParameters ? LeftOf(rest, "|") : rest;
  const std::string extra = twoParameters ? RightOf(rest, "|") : std::string();
  if (code != "G+") return;
  if (extra.empty()) {
    frmFStat1->AddGold(TextToInt(main));
  } else {
    frmFStat1->AddGold(RandomBetween(TextToInt(main), TextToInt(extra)));
  }
}

void TfrmCMain::P1Click() {
  if (frmFField1->P1->IsEmpty()) return;
  if (InEncounter) {
    LeaveEncounterPage();
  } else {
    ChooseAnswer(1);
  }
}

void TfrmCMain::P2Click() {
  if (frmFField1->P2->IsEmpty()) return;
  if (InEncounter) {
    TakeFind();
  } else {
    ChooseAnswer(2);
  }
}

// Encounter pages leave answers 3 to 5 empty, so these need no encounter test.
void TfrmCMain::P3Click() {
  if (!frmFField1->P3->IsEmpty()) ChooseAnswer(3);
}

void TfrmCMain::P4Click() {
  if (!frmFField1->P4->IsEmpty()) ChooseAnswer(4);
}

void TfrmCMain::P5Click() {
  if (!frmFField1->P5->IsEmpty()) ChooseAnswer(5);
}

void TfrmCMain::frmFField1Timer1Timer() {
  frmFField1->Timer1Timer();
}
