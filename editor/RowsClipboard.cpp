/*
 * Passes rows to and from the system clipboard through the codec in rows_text.
 */
#include "editor/RowsClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include "platform/Cp1251.h"

namespace rows_clipboard {

void Put(const std::vector<ModuleTable::Row>& rows) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(rows_text::kMimeType),
                QByteArray::fromStdString(rows_text::Encode(rows, rows_text::Form::kEditor)));
  data->setText(cp1251::ToUnicode(rows_text::Encode(rows, rows_text::Form::kSpreadsheet)));
  // The clipboard takes ownership of data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

rows_text::Decoded Take() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Comes out as no rows with tooWide 0, like an empty text.
  if (data == nullptr) return {};
  const QString own = QString::fromLatin1(rows_text::kMimeType);
  // Tried first, because the plain text has its bars turned into line breaks.
  if (data->hasFormat(own)) return rows_text::Decode(data->data(own).toStdString());
  return rows_text::Decode(cp1251::FromUnicode(data->text()));
}

}  // namespace rows_clipboard
