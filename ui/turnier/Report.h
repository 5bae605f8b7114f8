#pragma once
// The printed report on A4: the report's rich text laid out on pages, each with the
// tournament's name and the print date above, "Seite n von m" below; a table's headings
// repeat on every page it covers.

#include <QDateTime>

class QPagedPaintDevice;

namespace turnier {

class PlayerTableModel;
class Session;

void PrintReport(QPagedPaintDevice& device, const Session& session, const PlayerTableModel& model,
                 bool pagePerPlayer, const QDateTime& printed = QDateTime::currentDateTime());

}  // namespace turnier
