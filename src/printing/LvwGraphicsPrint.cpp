/*
 * Draws a report list page by page with one QPainter scaled to twips. A Run object carries the
 * vertical position, the page number and the column layout: the page head sets the widths and
 * alignments, the detail rows use them, and the page break check closes a full page and draws the
 * head again. The head therefore has to run before any row.
 */
#include "printing/LvwGraphicsPrint.h"

#include "core/LibFun01.h"
#include "printing/mdlTextPrint.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace LvwGraphicsPrint {

namespace {

constexpr double kLeft = 360;
// A width, not a right edge: 11520 twips are 8 inches, counted from the x the text starts at.
constexpr double kBand = 11520;

class Run {
public:
    Run(const AppState& st, const LvwReport& lv, QPagedPaintDevice& device)
        : m_st(st), m_lv(lv), m_device(device), m_painter(&device)
    {
        // Twips to device pixels.
        const double scale = device.logicalDpiY() / 1440.0;
        m_painter.scale(scale, scale);
        // Converts the printable height to twips, the unit of m_y. At 600 dpi a paint area of 6600
        // pixels gives 6600 / (600 / 1440) = 15840 twips.
        m_height = device.pageLayout().paintRectPixels(device.logicalDpiY()).height() / scale;
        m_font = QFont(QStringLiteral("Arial"));
        setFont(9, false);
    }

    int run()
    {
        PrintWHead();
        PrintWDetails();
        PrintWFoot();
        // Ends painting on the device before the caller gets the page count.
        m_painter.end();
        return m_page;
    }

private:
    void setFont(double size, bool bold)
    {
        m_font.setPointSizeF(size);
        m_font.setBold(bold);
        m_painter.setFont(m_font);
    }
    void setBold(bool bold) { setFont(m_font.pointSizeF(), bold); }

    // Measured in device pixels and converted back, because the painter scales all coordinates. It
    // follows the current font, so a line must be advanced before the font is changed.
    double lineHeight() const
    {
        // Points to twips: 20 twips to the point.
        return QFontMetricsF(m_font, &m_device).height() * 1440.0 / m_device.logicalDpiY();
    }

    // Prints the text in its column by alignment, cut to the column's width.
    void print(const QString& text, double x, double width, int alignment)
    {
        const QFontMetricsF fm(m_font, &m_device);
        const double toTwips = 1440.0 / m_device.logicalDpiX();
        const auto placed = mdlTextPrint::KVSpcMngW([&](const QString& t) { return fm.horizontalAdvance(t) * toTwips; },
                                                    x, width, text, alignment);
        // The x from KVSpcMngW already accounts for the alignment, so the text is drawn flush left
        // from there.
        m_painter.drawText(QRectF(placed.x, m_y, width, lineHeight()),
                           int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine), placed.text);
    }
    void newLine() { m_y += lineHeight(); }

    void rule(double y) { m_painter.drawLine(QPointF(kLeft, y), QPointF(11520, y)); }

    void PrintHeadings()
    {
        for (const QString& heading : mdlKVWLvwPrnt::TagHeadings(m_lv.tag)) {
            setBold(true);
            print(heading, kLeft, kBand, 0);
            newLine();
        }
    }

    void PrintWHead()
    {
        // Each page starts 360 twips down, the same distance as the left margin.
        m_y = kLeft;
        setFont(12, true);
        print(m_st.gstrCompName, kLeft, kBand, 2);
        newLine();
        setFont(9, false);
        print(m_st.gstrCompAdd1 + QStringLiteral(" ") + m_st.gstrCompAdd2, kLeft, kBand, 2);
        newLine();
        print(mdlKVWLvwPrnt::CityLine(m_st), kLeft, kBand, 2);
        newLine();
        PrintHeadings();
        setBold(false);
        print(QStringLiteral(" Page No:-") + QString::number(m_page), kLeft, kBand, 0);
        newLine();
        // Bold stays on for the column captions; the rows set their own weight afterwards.
        setBold(true);
        rule(m_y);
        // The head is drawn again on each page, so without clearing, the second page would have
        // every column twice and the rows would run past the last one.
        m_widths.clear();
        m_alignments.clear();
        double x = kLeft;
        for (const LvwColumn& c : m_lv.columns) {
            const double width = std::nearbyint(c.width);
            print(c.text, x, width, c.alignment);
            m_widths.append(width);
            m_alignments.append(c.alignment);
            x += width;
        }
        newLine();
        rule(m_y);
    }

    void PrintWDetails()
    {
        for (const LvwItem& item : m_lv.items) {
            setBold(item.bold);
            // A group line is drawn as one text in the first column; other items fill all columns
            // from the widths the head stored, which keeps cells under their captions.
            if (mdlKVWLvwPrnt::IsGroupLine(item, m_widths)) {
                print(item.text, kLeft, m_widths.value(0), 0);
            } else {
                double x = kLeft;
                for (int c = 0; c < m_widths.size(); ++c) {
                    const QString text = mdlKVWLvwPrnt::CellText(item, c);
                    const int alignment = m_alignments.at(c);
                    // Cells of columns with alignment 1 pass through FormatAmount; the others are
                    // printed as they are.
                    print(alignment == 1 ? LibFun01::FormatAmount(QVariant(text), 0) : text, x, m_widths.at(c),
                          alignment);
                    x += m_widths.at(c);
                }
            }
            newLine();
            PageBreak();
        }
    }

    void PageBreak()
    {
        // Keeps three lines free at the bottom. With a height of 15840 and lines of 210 twips, the
        // break comes once m_y reaches 15210.
        if (m_y + 3 * lineHeight() >= m_height) {
            // The order matters: the footer rule belongs to the page being left, and the number is
            // raised before the head prints it.
            PrintWFoot();
            m_device.newPage();
            ++m_page;
            PrintWHead();
        }
    }

    void PrintWFoot()
    {
        setBold(true);
        rule(m_height - 360);
    }

    const AppState& m_st;
    const LvwReport& m_lv;
    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QFont m_font;
    double m_height = 0;
    double m_y = 0;
    int m_page = 1;
    QList<double> m_widths;
    QList<int> m_alignments;
};

}  // namespace

int Print(const AppState& st, const LvwReport& lv, QPagedPaintDevice& device) { return Run(st, lv, device).run(); }

}  // namespace LvwGraphicsPrint
