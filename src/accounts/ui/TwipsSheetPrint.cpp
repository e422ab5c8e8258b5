#include "accounts/ui/TwipsSheetPrint.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace TwipsSheetPrint {

namespace {

Printer& installed()
{
    static Printer printer = [](const QList<TwipsSheet::Sheet>& sheets) {
        QPrinter printer;
        Draw(sheets, printer);
    };
    return printer;
}

}  // namespace

int Draw(const QList<TwipsSheet::Sheet>& sheets, QPagedPaintDevice& device)
{
    if (sheets.isEmpty())
        return 0;
    QPainter painter(&device);
    const double scale = device.logicalDpiY() / 1440.0;
    painter.scale(scale, scale);
    QFont font(QStringLiteral("Courier New"));
    const auto use = [&](int size, bool bold) {
        font.setPointSize(size);
        font.setBold(bold);
        painter.setFont(font);
        return QFontMetricsF(font, &device).height() / scale;
    };
    int pages = 0;
    for (const TwipsSheet::Sheet& sheet : sheets) {
        if (pages++ > 0)
            device.newPage();
        double y = 0;
        for (const TwipsSheet::Line& line : sheet) {
            double height = use(line.pointSize, false);
            for (const TwipsSheet::Piece& p : line.pieces) {
                height = std::max(height, use(p.pointSize, p.bold));
                painter.drawText(QPointF(p.x, y + QFontMetricsF(font, &device).ascent() / scale), p.text);
            }
            y += height;
        }
    }
    painter.end();
    return pages;
}

int SheetHeight()
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36));
    return qRound(a4.paintRect(QPageLayout::Point).height() * 20);
}

void Print(const QList<TwipsSheet::Sheet>& sheets)
{
    if (!sheets.isEmpty() && installed())
        installed()(sheets);
}

Printer setPrinter(Printer printer)
{
    Printer previous = installed();
    installed() = std::move(printer);
    return previous;
}

}  // namespace TwipsSheetPrint
