// The tax summary print's drawn page on a paged device (the system printer,
// or a PDF), positions in twips from the page's top left corner.
#pragma once

#include "tax/TaxSummaryPrint.h"

#include <QFont>
#include <QPainter>

class QPagedPaintDevice;

class TaxSummaryPage : public TaxSummaryPrint::Page {
public:
    explicit TaxSummaryPage(QPagedPaintDevice& device);

    void setFont(int points, bool bold) override;
    double textWidth(const QString& text) const override;
    double lineHeight() const override;
    double pageHeight() const override;
    void text(double x, double y, const QString& text) override;
    void rule(double x1, double x2, double y) override;
    void newPage() override;

    // Draws the print on the device; what a window-mode print runs.
    static void Print(QPagedPaintDevice& device, const AppState& st, const TaxSummaryPrint::Params& p,
                      const TaxDetails::Row& flags, const std::vector<TaxSummaryPrint::Bill>& bills);

private:
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QFont m_font;
    double m_scale = 1;  // device pixels per twip
};
