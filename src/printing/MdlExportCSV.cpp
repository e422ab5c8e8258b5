/*
 * Turns a report list into CSV text and writes it to a file the caller's prompt chooses. Every
 * heading, caption and cell goes through CsvValue, which cleans, guards and quotes it, so CsvText
 * only has to add separators and line ends. The export function asks for the name first and builds
 * the text only when there is one.
 */
#include "printing/MdlExportCSV.h"

#include "core/LXUtil01.h"
#include "core/Msg.h"
#include "printing/TextPrintFile.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace MdlExportCSV {

namespace {

// A spreadsheet would run the cell as a formula: "=", "+", "@", or "-"
// unless the whole cell is a plain negative number ("-2+3" is a formula,
// "-0.30" an amount).
bool readAsFormula(const QString& value)
{
    // front() needs at least one character, so empty cells are answered first.
    if (value.isEmpty())
        return false;
    const QChar c = value.front();
    if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('@'))
        return true;
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9]+(\\.[0-9]+)?$"));
    return c == QLatin1Char('-') && !negativeNumber.match(value).hasMatch();
}

}  // namespace

// The steps depend on their order. Cleaning comes first so that the formula check sees the real
// first character, and quoting comes last so that it also encloses the apostrophe. "1,250.00"
// becomes 1250.00, and "=A1" becomes '=A1. Commas alone never call for quotes, since they are
// already gone.
QString CsvValue(const QString& text)
{
    QString value = LXUtil01::RemComma(text);
    if (readAsFormula(value))
        value.prepend(QLatin1Char('\''));
    if (!value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too: 5" becomes "5""".
    value.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString CsvText(const AppState& st, const LvwReport& lv)
{
    QString out;
    const auto field = [&out](const QString& text) { out += CsvValue(text) + QLatin1Char(','); };
    const auto end = [&out] { out += QStringLiteral("\r\n"); };
    for (const QString& heading : {st.gstrCompName, st.gstrCompAdd1 + st.gstrCompAdd2, st.gstrCompCity,
                                   st.gstrCompPhone + QLatin1Char(' ') + st.gstrCompExtra2, lv.tag}) {
        field(heading);
        end();
    }
    end();
    for (const LvwColumn& c : lv.columns)
        field(c.text);
    end();
    for (const LvwItem& item : lv.items) {
        // The number of values in a row follows the item's own subItems, not the column list.
        field(item.text);
        for (const QString& sub : item.subItems)
            field(sub);
        end();
    }
    return out;
}

bool ExportListViewToCsv(const AppState& st, const LvwReport& lv, const std::function<QString()>& chooseFile,
                         const QString& label, const QString& title)
{
    const QString fileName = chooseFile();
    if (fileName.isEmpty())
        return false;
    // Write gets the label and title for reporting a failure, so only success is announced here.
    if (!TextPrintFile::Write(fileName, CsvText(st, lv).toUtf8(), label, title))
        return false;
    Msg::show({QCoreApplication::applicationName(), QStringLiteral("Export To CSV File Completed"), Msg::Icon::None,
               Msg::Ok, Msg::Ok});
    return true;
}

}  // namespace MdlExportCSV
