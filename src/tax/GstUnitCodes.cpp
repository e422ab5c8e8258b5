#include "tax/GstUnitCodes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace GstUnitCodes {
namespace {

// The official unit quantity codes with their names as the GST tools list
// them, and the other ways shops write each. A strip has no code of its own.
struct Code {
    const char* code;
    const char* name;
    QStringList words;
};
const QList<Code>& table()
{
    static const QList<Code> codes = {
        {"BAG", "BAGS", {"BAGS"}},
        {"BAL", "BALE", {"BALE", "BALES"}},
        {"BDL", "BUNDLES", {"BUNDLE", "BUNDLES"}},
        {"BKL", "BUCKLES", {"BUCKLE", "BUCKLES"}},
        {"BOU", "BILLION OF UNITS", {}},
        {"BOX", "BOX", {"BOXES", "BX"}},
        {"BTL", "BOTTLES", {"BOTTLE", "BOTTLES", "BOT", "BTLS"}},
        {"BUN", "BUNCHES", {"BUNCH", "BUNCHES"}},
        {"CAN", "CANS", {"CANS"}},
        {"CBM", "CUBIC METERS", {"CUBICMETER", "CUBICMETERS", "CUBICMETRE", "CUBICMETRES"}},
        {"CCM",
         "CUBIC CENTIMETERS",
         {"CC", "CUBICCENTIMETER", "CUBICCENTIMETERS", "CUBICCENTIMETRE", "CUBICCENTIMETRES"}},
        {"CMS", "CENTIMETERS", {"CM", "CENTIMETER", "CENTIMETERS", "CENTIMETRE", "CENTIMETRES"}},
        {"CTN", "CARTONS", {"CARTON", "CARTONS", "CTNS"}},
        {"DOZ", "DOZENS", {"DOZEN", "DOZENS"}},
        {"DRM", "DRUMS", {"DRUM", "DRUMS"}},
        {"GGK", "GREAT GROSS", {"GREATGROSS"}},
        {"GMS", "GRAMMES", {"G", "GM", "GRAM", "GRAMS", "GRAMME", "GRAMMES", "GRM"}},
        {"GRS", "GROSS", {"GROSS"}},
        {"GYD", "GROSS YARDS", {"GROSSYARDS"}},
        {"KGS", "KILOGRAMS", {"KG", "KILO", "KILOS", "KILOGRAM", "KILOGRAMS", "KILOGRAMME", "KILOGRAMMES"}},
        {"KLR", "KILOLITRE", {"KL", "KILOLITRE", "KILOLITRES", "KILOLITER", "KILOLITERS"}},
        {"KME", "KILOMETRE", {"KM", "KILOMETRE", "KILOMETRES", "KILOMETER", "KILOMETERS"}},
        {"LTR", "LITRES", {"L", "LT", "LTRS", "LITRE", "LITRES", "LITER", "LITERS"}},
        {"MLT", "MILILITRE", {"ML", "MLS", "MILLILITRE", "MILLILITRES", "MILILITRE", "MILLILITER", "MILLILITERS"}},
        {"MTR", "METERS", {"M", "METER", "METERS", "METRE", "METRES", "MTRS"}},
        {"MTS", "METRIC TON", {"METRICTON", "METRICTONS"}},
        {"NOS", "NUMBERS", {"NO", "NUMBER", "NUMBERS"}},
        {"OTH", "OTHERS", {"OTHER", "OTHERS"}},
        {"PAC", "PACKS", {"PACK", "PACKS", "PACKET", "PACKETS", "PKT", "PKTS"}},
        {"PCS", "PIECES", {"PC", "PIECE", "PIECES"}},
        {"PRS", "PAIRS", {"PAIR", "PAIRS"}},
        {"QTL", "QUINTAL", {"QUINTAL", "QUINTALS"}},
        {"ROL", "ROLLS", {"ROLL", "ROLLS"}},
        {"SET", "SETS", {"SETS"}},
        {"SQF", "SQUARE FEET", {"SQFT", "SQUAREFEET"}},
        {"SQM", "SQUARE METERS", {"SQMT", "SQUAREMETER", "SQUAREMETERS", "SQUAREMETRE", "SQUAREMETRES"}},
        {"SQY", "SQUARE YARDS", {"SQYD", "SQUAREYARD", "SQUAREYARDS"}},
        {"TBS", "TABLETS", {"TAB", "TABS", "TABLET", "TABLETS"}},
        {"TGM", "TEN GROSS", {"TENGROSS"}},
        {"THD", "THOUSANDS", {"THOUSAND", "THOUSANDS"}},
        {"TON", "TONNES", {"TONNE", "TONNES", "TONS"}},
        {"TUB", "TUBES", {"TUBE", "TUBES"}},
        {"UGS", "US GALLONS", {"USGALLON", "USGALLONS"}},
        {"UNT", "UNITS", {"UNIT", "UNITS"}},
        {"YDS", "YARDS", {"YD", "YARD", "YARDS"}},
    };
    return codes;
}

// Each code by itself and by the other ways it is written.
const QHash<QString, QString>& codes()
{
    static const QHash<QString, QString> byWord = [] {
        QHash<QString, QString> out;
        for (const Code& c : table()) {
            const QString code = QString::fromLatin1(c.code);
            out.insert(code, code);
            for (const QString& w : c.words)
                out.insert(w, code);
        }
        return out;
    }();
    return byWord;
}

// Upper case without blanks and dots: "Kg." and "kg" are one word.
QString word(const QString& text)
{
    static const QRegularExpression noise(QStringLiteral("[\\s.]"));
    return text.toUpper().remove(noise);
}

QString codeOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (const QString code = codes().value(word(t)); !code.isEmpty())
        return code;
    // The portal's own list form: "NOS-NUMBERS".
    const qsizetype dash = t.indexOf(QLatin1Char('-'));
    if (dash > 0) {
        const QString first = word(t.left(dash));
        if (codes().value(first) == first)
            return first;
    }
    return {};
}

}  // namespace

QString Uqc(const QString& gstCode, const QString& shortName, const QString& name)
{
    for (const QString& t : {gstCode, shortName, name})
        if (const QString code = codeOf(t); !code.isEmpty())
            return code;
    return QStringLiteral("OTH");
}

QString ToolText(const QString& code)
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> out;
        for (const Code& c : table())
            out.insert(QString::fromLatin1(c.code),
                       QString::fromLatin1(c.code) + QLatin1Char('-') + QString::fromLatin1(c.name));
        return out;
    }();
    return names.value(code.trimmed().toUpper(), QStringLiteral("OTH-OTHERS"));
}

}  // namespace GstUnitCodes
