/*
 * Renders the tournament report as rich text, lays it out once in the printing device's own
 * resolution and paints it page by page. The whole document forms one tall strip; each printed
 * page shows the next slice of it between a heading band and a footer band. The page format has to
 * be set before painting begins, and the page count is known only once the body size is fixed.
 */
#include "ui/turnier/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include "ui/toolkit/Text.h"
#include "ui/turnier/Html.h"
#include "ui/turnier/Session.h"

#ifndef PAVONA_VERSION
// Stands in the footer when the build defines no version.
#define PAVONA_VERSION "0"
#endif

namespace turnier {

void PrintReport(QPagedPaintDevice& device, const Session& session, const PlayerTableModel& model,
                 bool pagePerPlayer, const QDateTime& printed) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
    const QString when = QLocale(QLocale::German, QLocale::Germany)
                             .toString(printed, QStringLiteral("dd.MM.yyyy, HH:mm 'Uhr'"));

    QPainter painter;
    if (!painter.begin(&device)) {
        return;  // the caller sees the empty output
    }
    QFont font = painter.font();
    font.setPointSizeF(7);
    QTextDocument document;
    // Set before the text goes in, so that line breaks and heights are measured in the device's
    // resolution, the units painted in below.
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(ReportHtml(session, model, pagePerPlayer, when));

    painter.setFont(QFont(font, &device));
    const QFontMetricsF metrics(painter.font(), &device);
    const QRectF area(QPointF(0, 0),
                      QSizeF(device.pageLayout().paintRectPixels(device.logicalDpiX()).size()));
    const qreal band = metrics.height() * 2;  // one line and the space to the text
    // One band above and one below: an area 1000 high with a band of 40 leaves 920 for text.
    const QSizeF body(area.width(), area.height() - 2 * band);
    document.setPageSize(body);
    const int pages = document.pageCount();
    const QString name = ui::FromStd(session.tournament().name);
    const QString foot = QStringLiteral("Vorauswertung mit Pavona %1, keine amtliche Auswertung")
                             .arg(QStringLiteral(PAVONA_VERSION));
    for (int page = 0; page < pages; ++page) {
        // begin() has already opened the first page.
        if (page > 0) {
            device.newPage();
        }
        painter.save();
        // Moves the page's slice under the top band: with a body of 920 and a band of 40, page 2
        // shifts by -1800, so document height 1840 lands at 40.
        painter.translate(0, band - page * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, page * body.height()), body);
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        const QRectF top(0, 0, area.width(), metrics.height());
        painter.drawText(top, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(name, Qt::ElideRight, area.width() * 0.6));
        painter.drawText(top, Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("gedruckt am %1").arg(when));
        // Between the heading line, which ends at 1.0 line heights, and the text, which starts at
        // 2.0.
        const qreal rule = metrics.height() * 1.3;
        painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));
        const QRectF bottom(0, area.height() - metrics.height(), area.width(), metrics.height());
        painter.drawText(bottom, Qt::AlignLeft | Qt::AlignBottom, foot);
        painter.drawText(bottom, Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages));
    }
    painter.end();
}

}  // namespace turnier
