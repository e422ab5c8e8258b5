#include "printing/mdlKVWLvwPrnt.h"

#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "printing/TextPrintFile.h"
#include "printing/mdlTextPrint.h"

#include <cmath>

#include <QDir>

namespace mdlKVWLvwPrnt {

namespace {

const QChar kDouble(14);
const QChar kCondensed(15);
const QChar kNormal(18);

// Layout counts go to the nearest integer with halves to the even neighbour.
int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// The text fitted into n characters: cut, or padded by its alignment (0 left,
// 1 right, 2 centre).
QString fitText(const QString& text, int n, int alignment) { return mdlTextPrint::KvSpcmnge(n, text, alignment); }

QString dashes() { return kNormal + LibFun01::RepeatText(QStringLiteral("-"), 80); }

class TextRun {
public:
    TextRun(const AppState& st, const LvwReport& lv, int linesPerPage)
        : m_st(st), m_lv(lv), m_linesPerPage(linesPerPage)
    {
    }

    QString run()
    {
        PrintTHead();
        PrintTDetails();
        PrintTFoot(2);
        return m_out;
    }

private:
    void line(const QString& text = {}) { m_out += text + QStringLiteral("\r\n"); }

    void PrintHeadings()
    {
        for (const QString& heading : TagHeadings(m_lv.tag))
            if (heading.size() < 80)
                line(kNormal + fitText(heading, 80, 0));
            else
                line(kCondensed + fitText(heading, 130, 0));
    }

    void PrintTHead()
    {
        line();
        line();
        line(LibFun01::Spaces(nearest((110.0 - 2.0 * m_st.gstrCompName.size()) / 4.0)) + kDouble + m_st.gstrCompName);
        line(kNormal + fitText(m_st.gstrCompAdd1 + QStringLiteral(" ") + m_st.gstrCompAdd2, 80, 2));
        line(kNormal + fitText(CityLine(m_st), 80, 2));
        line();
        PrintHeadings();
        line(kNormal + LibFun01::Spaces(65) + QStringLiteral("Page No - ") + QString::number(m_page));
        line(dashes());

        int total = 0;
        for (const LvwColumn& c : m_lv.columns)
            total = nearest(total + c.width / 144.0);
        m_condensed = total >= 81;

        m_widths.clear();
        m_alignments.clear();
        QString heading;
        for (const LvwColumn& c : m_lv.columns) {
            const int width = std::max(0, nearest(c.width / 144.0 - 1));
            m_widths.append(width);
            m_alignments.append(c.alignment);
            if (c.alignment >= 0 && c.alignment <= 2)
                heading += fitText(c.text, width, c.alignment) + QStringLiteral(" ");
        }
        line(pitch() + heading);
        line(dashes());
        m_lineCount = 11;
    }

    void PrintTDetails()
    {
        for (const LvwItem& item : m_lv.items) {
            if (IsGroupLine(item, m_widths)) {
                line(QString(kDouble) + kCondensed + item.text);
            } else {
                QString row;
                for (int c = 0; c < m_widths.size(); ++c) {
                    const QString text = CellText(item, c);
                    const int alignment = m_alignments.at(c);
                    if (alignment == 1)
                        row += fitText(LibFun01::FormatAmount(QVariant(text), 0), int(m_widths.at(c)), 1);
                    else
                        row += fitText(text, int(m_widths.at(c)), alignment == 2 ? 2 : 0);
                    row += QStringLiteral(" ");
                }
                line(pitch() + row);
            }
            PageBreak();
        }
    }

    void PrintTFoot(int kind)
    {
        line(dashes());
        ++m_lineCount;
        if (kind == 2)
            while (m_lineCount <= m_linesPerPage) {
                line();
                ++m_lineCount;
            }
    }

    void PageBreak()
    {
        ++m_lineCount;
        if (m_lineCount + 2 >= m_linesPerPage) {
            PrintTFoot(1);
            ++m_page;
            PrintTHead();
        }
    }

    QString pitch() const { return m_condensed ? QString(kCondensed) : QString(kNormal); }

    const AppState& m_st;
    const LvwReport& m_lv;
    int m_linesPerPage;
    int m_page = 1;
    int m_lineCount = 0;
    bool m_condensed = false;
    QList<double> m_widths;
    QList<int> m_alignments;
    QString m_out;
};

GraphicsPrinter& graphicsPrinter()
{
    static GraphicsPrinter p;
    return p;
}

}  // namespace

QStringList TagHeadings(const QString& tag)
{
    QStringList headings;
    QString rest = tag;
    while (rest.size() >= 2) {
        const qsizetype p = rest.indexOf(QLatin1Char('~'));
        if (p < 0)
            break;
        headings.append(rest.left(p));
        rest = rest.mid(p + 1);
    }
    return headings;
}

QString CityLine(const AppState& st)
{
    return st.gstrCompCity + QStringLiteral("-") + st.gstrCompPin + QStringLiteral(", ") + st.gstrCompState +
           QStringLiteral(", ") + st.gstrCompExtra1 + QStringLiteral(". Phone: ") + st.gstrCompPhone +
           QStringLiteral(", ") + st.gstrCompExtra2;
}

QString CellText(const LvwItem& item, int column)
{
    if (column == 0)
        return item.text;
    return column - 1 < item.subItems.size() ? item.subItems.at(column - 1) : QString();
}

bool IsGroupLine(const LvwItem& item, const QList<double>& widths)
{
    if (!item.bold)
        return false;
    for (int c = 1; c < widths.size(); ++c)
        if (widths.at(c) >= 1 && !CellText(item, c).trimmed().isEmpty())
            return false;
    return true;
}

QString TextReport(const AppState& st, const LvwReport& lv, int linesPerPage)
{
    return TextRun(st, lv, linesPerPage).run();
}

QString TextFileName(const AppState& st)
{
    const QString folder = st.gstrPrnFldr.isEmpty() ? st.dataFolder : st.gstrPrnFldr;
    return QDir(folder).filePath(QStringLiteral("LvwPrint.txt"));
}

GraphicsPrinter setGraphicsPrinter(GraphicsPrinter printer)
{
    GraphicsPrinter previous = std::move(graphicsPrinter());
    graphicsPrinter() = std::move(printer);
    return previous;
}

void Printing(AppState& st, const LvwReport& lv, long mode, int noCopy)
{
    if (mode == 1) {
        if (graphicsPrinter())
            graphicsPrinter()(st, lv);
        return;
    }
    if (mode != 0)
        return;
    MdlMisc::GetPrintFolder(st, st.gintNewId);
    const QString fileName = TextFileName(st);
    if (!TextPrintFile::Write(fileName, TextReport(st, lv).toLatin1(), QStringLiteral("(Printing) ")))
        return;
    if (noCopy == 0)
        TextPrintFile::SendToCompanyPrinter(st, fileName);
}

}  // namespace mdlKVWLvwPrnt
