#include "editor/untWide.h"

#include "editor/SpellingMarks.h"
#include "editor/untHelp.h"
#include "platform/Cp1251.h"
#include "platform/ErrorBoundary.h"
#include "platform/Services.h"
#include "widgets/DialogPlace.h"
#include "widgets/FontHeights.h"

namespace {

constexpr QChar kBar = QLatin1Char('|');

QString WithLineBreaks(std::string_view text) {
  return cp1251::ToUnicode(text).replace(kBar, QLatin1Char('\n'));
}

// A pasted text may bring its own line ends, and the document keeps its paragraphs and soft
// breaks apart from them; each is one break of the module's text, a CR LF pair too.
std::string WithBars(QString text) {
  text.replace(QStringLiteral("\r\n"), QString(kBar));
  for (const QChar lineEnd : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator),
                              QChar(QChar::LineSeparator)}) {
    text.replace(lineEnd, kBar);
  }
  return cp1251::FromUnicode(text);
}

}  // namespace

TfrmWide::TfrmWide(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setObjectName(QStringLiteral("frmWide"));
  ApplyFontHeights(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  ConnectHandler(BitBtn1, &QPushButton::clicked, this, &TfrmWide::BitBtn1Click);
  ConnectHandler(BitBtn3, &QPushButton::clicked, this, &TfrmWide::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
  ConnectHandler(RE, &QPlainTextEdit::textChanged, this, &TfrmWide::UpdateFitLine);
  spelling_marks::Follow(RE);
}

void TfrmWide::UpdateFitLine() {
  if (!fitMeasure_) {
    FitLabel->clear();
    return;
  }
  fit_line::Show(*FitLabel, fitMeasure_(WithBars(RE->document()->toRawText())));
}

std::optional<std::string> TfrmWide::Edit(std::string_view text) {
  edited_.reset();
  RE->setPlainText(WithLineBreaks(text));
  UpdateFitLine();
  CentreOnParent(*this);
  exec();
  return edited_;
}

void TfrmWide::FormShow() {
  RE->setFocus();
}

// The raw text, because the plain one would turn no-break spaces into ordinary ones.
void TfrmWide::BitBtn1Click() {
  edited_ = WithBars(RE->document()->toRawText());
  accept();
}

void TfrmWide::BitBtn3Click() {
  ShowAuthorGuide();
}

void TfrmWide::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormShow(); });
}
