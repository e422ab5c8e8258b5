#include "tax/ui/TaxSummaryPage.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>

TaxSummaryPage::TaxSummaryPage(QPagedPaintDevice& device)
    : m_device(device), m_painter(&device), m_scale(device.logicalDpiY() / 1440.0)
{
    m_painter.scale(m_scale, m_scale);
    setFont(10, false);
}

void TaxSummaryPage::setFont(int points, bool bold)
{
    m_font.setPointSize(points);
    m_font.setBold(bold);
    m_painter.setFont(m_font);
}

double TaxSummaryPage::textWidth(const QString& text) const
{
    return QFontMetricsF(m_font, &m_device).horizontalAdvance(text) / m_scale;
}

double TaxSummaryPage::lineHeight() const { return QFontMetricsF(m_font, &m_device).height() / m_scale; }

double TaxSummaryPage::pageHeight() const { return m_device.height() / m_scale; }

void TaxSummaryPage::text(double x, double y, const QString& text)
{
    m_painter.drawText(QPointF(x, y + QFontMetricsF(m_font, &m_device).ascent() / m_scale), text);
}

void TaxSummaryPage::rule(double x1, double x2, double y) { m_painter.drawLine(QPointF(x1, y), QPointF(x2, y)); }

void TaxSummaryPage::newPage() { m_device.newPage(); }

void TaxSummaryPage::Print(QPagedPaintDevice& device, const AppState& st, const TaxSummaryPrint::Params& p,
                           const TaxDetails::Row& flags, const std::vector<TaxSummaryPrint::Bill>& bills)
{
    TaxSummaryPage page(device);
    TaxSummaryPrint::DrawPrint(page, st, p, flags, bills);
}
