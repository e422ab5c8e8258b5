#include "tax/GstUnitCodes.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace GstUnitCodes {
namespace {

// Each code with the other ways shops write it.
const QHash<QString, QString>& codes()
{
    static const QHash<QString, QString> byWord = [] {
        const QList<std::pair<const char*, QStringList>> table = {
            {"BAG", {"BAGS"}},
            {"BAL", {"BALE", "BALES"}},
            {"BDL", {"BUNDLE", "BUNDLES"}},
            {"BKL", {"BUCKLE", "BUCKLES"}},
            {"BOU", {}},
            {"BOX", {"BOXES", "BX"}},
            {"BTL", {"BOTTLE", "BOTTLES", "BOT", "BTLS"}},
            {"BUN", {"BUNCH", "BUNCHES"}},
            {"CAN", {"CANS"}},
            {"CBM", {"CUBICMETER", "CUBICMETERS", "CUBICMETRE", "CUBICMETRES"}},
            {"CCM", {"CC", "CUBICCENTIMETER", "CUBICCENTIMETERS", "CUBICCENTIMETRE", "CUBICCENTIMETRES"}},
            {"CMS", {"CM", "CENTIMETER", "CENTIMETERS", "CENTIMETRE", "CENTIMETRES"}},
            {"CTN", {"CARTON", "CARTONS", "CTNS"}},
            {"DOZ", {"DOZEN", "DOZENS"}},
            {"DRM", {"DRUM", "DRUMS"}},
            {"GGK", {"GREATGROSS"}},
            {"GMS", {"G", "GM", "GRAM", "GRAMS", "GRAMME", "GRAMMES", "GRM"}},
            {"GRS", {"GROSS"}},
            {"GYD", {"GROSSYARDS"}},
            {"KGS", {"KG", "KILO", "KILOS", "KILOGRAM", "KILOGRAMS", "KILOGRAMME", "KILOGRAMMES"}},
            {"KLR", {"KL", "KILOLITRE", "KILOLITRES", "KILOLITER", "KILOLITERS"}},
            {"KME", {"KM", "KILOMETRE", "KILOMETRES", "KILOMETER", "KILOMETERS"}},
            {"LTR", {"L", "LT", "LTRS", "LITRE", "LITRES", "LITER", "LITERS"}},
            {"MLT", {"ML", "MLS", "MILLILITRE", "MILLILITRES", "MILILITRE", "MILLILITER", "MILLILITERS"}},
            {"MTR", {"M", "METER", "METERS", "METRE", "METRES", "MTRS"}},
            {"MTS", {"METRICTON", "METRICTONS"}},
            {"NOS", {"NO", "NUMBER", "NUMBERS"}},
            {"OTH", {"OTHER", "OTHERS"}},
            {"PAC", {"PACK", "PACKS", "PACKET", "PACKETS", "PKT", "PKTS"}},
            {"PCS", {"PC", "PIECE", "PIECES"}},
            {"PRS", {"PAIR", "PAIRS"}},
            {"QTL", {"QUINTAL", "QUINTALS"}},
            {"ROL", {"ROLL", "ROLLS"}},
            {"SET", {"SETS"}},
            {"SQF", {"SQFT", "SQUAREFEET"}},
            {"SQM", {"SQMT", "SQUAREMETER", "SQUAREMETERS", "SQUAREMETRE", "SQUAREMETRES"}},
            {"SQY", {"SQYD", "SQUAREYARD", "SQUAREYARDS"}},
            {"STR", {"STRIP", "STRIPS", "STRP"}},
            {"TBS", {"TAB", "TABS", "TABLET", "TABLETS"}},
            {"TGM", {"TENGROSS"}},
            {"THD", {"THOUSAND", "THOUSANDS"}},
            {"TON", {"TONNE", "TONNES", "TONS"}},
            {"TUB", {"TUBE", "TUBES"}},
            {"UGS", {"USGALLON", "USGALLONS"}},
            {"UNT", {"UNIT", "UNITS"}},
            {"YDS", {"YD", "YARD", "YARDS"}},
        };
        QHash<QString, QString> out;
        for (const auto& [code, words] : table) {
            const QString c = QString::fromLatin1(code);
            out.insert(c, c);
            for (const QString& w : words)
                out.insert(w, c);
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
    return {};
}

QString ToolText(const QString& code)
{
    static const QHash<QString, QString> names{
        {"BAG", "BAGS"},
        {"BAL", "BALE"},
        {"BDL", "BUNDLES"},
        {"BKL", "BUCKLES"},
        {"BOU", "BILLION OF UNITS"},
        {"BOX", "BOX"},
        {"BTL", "BOTTLES"},
        {"BUN", "BUNCHES"},
        {"CAN", "CANS"},
        {"CBM", "CUBIC METERS"},
        {"CCM", "CUBIC CENTIMETERS"},
        {"CMS", "CENTIMETERS"},
        {"CTN", "CARTONS"},
        {"DOZ", "DOZENS"},
        {"DRM", "DRUMS"},
        {"GGK", "GREAT GROSS"},
        {"GMS", "GRAMMES"},
        {"GRS", "GROSS"},
        {"GYD", "GROSS YARDS"},
        {"KGS", "KILOGRAMS"},
        {"KLR", "KILOLITRE"},
        {"KME", "KILOMETRE"},
        {"LTR", "LITRES"},
        {"MLT", "MILILITRE"},
        {"MTR", "METERS"},
        {"MTS", "METRIC TON"},
        {"NOS", "NUMBERS"},
        {"OTH", "OTHERS"},
        {"PAC", "PACKS"},
        {"PCS", "PIECES"},
        {"PRS", "PAIRS"},
        {"QTL", "QUINTAL"},
        {"ROL", "ROLLS"},
        {"SET", "SETS"},
        {"SQF", "SQUARE FEET"},
        {"SQM", "SQUARE METERS"},
        {"SQY", "SQUARE YARDS"},
        {"TBS", "TABLETS"},
        {"TGM", "TEN GROSS"},
        {"THD", "THOUSANDS"},
        {"TON", "TONNES"},
        {"TUB", "TUBES"},
        {"UGS", "US GALLONS"},
        {"UNT", "UNITS"},
        {"YDS", "YARDS"},
    };
    const QString c = code.trimmed().toUpper();
    const auto it = names.constFind(c);
    return it == names.cend() ? QStringLiteral("OTH-OTHERS") : c + QLatin1Char('-') + *it;
}

}  // namespace GstUnitCodes
