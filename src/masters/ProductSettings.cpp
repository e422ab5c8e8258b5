/*
 * Reads and writes product settings: captions and extra fields through the masters connection, the
 * highlight colour through the settings connection. Readers are given their connection and company
 * id, while the caption and field writers take both from AppState. Every writer works inside a
 * Transaction and commits as its last step, so an early return leaves before the commit. SaveField
 * and DeleteField answer with the text of a refusal, or an empty string once the change is
 * committed.
 */
#include "masters/ProductSettings.h"

#include "core/LXUtil01.h"

#include <QSqlQuery>

namespace ProductSettings {

std::array<QString, 3> Captions(Connection& cnMst, int newId)
{
    std::array<QString, 3> out;
    QSqlQuery q = cnMst.exec(QStringLiteral("SELECT Cap1, Cap2, Cap3 FROM PrdCaption WHERE NewId = ?"), {newId},
                             QStringLiteral("Product captions"));
    if (q.next()) {
        for (int i = 0; i < 3; ++i)
            out[size_t(i)] = q.value(i).toString().trimmed();
    }
    return out;
}

void SaveCaptions(AppState& st, const std::array<QString, 3>& captions)
{
    Connection& cn = *st.gcnMst;
    QVariantList v;
    // The cut to 50 characters comes after RemApos, so the limit holds for the text that is bound.
    // The company id is appended last, which fits both statements below because each has NewId as
    // its fourth placeholder.
    for (const QString& c : captions)
        v << LXUtil01::RemApos(c).left(50);
    Transaction tr(cn);
    if (cn.exists(QStringLiteral("SELECT 1 FROM PrdCaption WHERE NewId = ?"), {st.gintNewId},
                  QStringLiteral("Captions"))) {
        cn.execute(QStringLiteral("UPDATE PrdCaption SET Cap1 = ?, Cap2 = ?, Cap3 = ? WHERE NewId = ?"),
                   v + QVariantList{st.gintNewId}, QStringLiteral("Captions"));
    } else {
        cn.execute(QStringLiteral("INSERT INTO PrdCaption (Cap1, Cap2, Cap3, NewId) VALUES (?, ?, ?, ?)"),
                   v + QVariantList{st.gintNewId}, QStringLiteral("Captions"));
    }
    tr.commit();
}

// Red is the lowest byte: 255, 128, 0 gives 255 + 32768 + 0 = 33023. Each part must lie in 0 to
// 255, since a larger one carries into the next: red 256 reads back as green 1.
QString ColourNumber(int red, int green, int blue) { return QString::number(red + 256 * green + 65536 * blue); }

bool ColourParts(const QString& number, int& red, int& green, int& blue)
{
    bool ok = false;
    const long long n = number.trimmed().toLongLong(&ok);
    // 0xFFFFFF is 255 in all three parts, the highest number ColourNumber gives for parts in
    // range. On false the three outputs keep their old values.
    if (!ok || n < 0 || n > 0xFFFFFF)
        return false;
    // Undoes ColourNumber byte by byte: 33023 gives 33023 & 255 = 255, then 128 after a shift by
    // 8, then 0 after a shift by 16.
    red = int(n & 0xFF);
    green = int((n >> 8) & 0xFF);
    blue = int((n >> 16) & 0xFF);
    return true;
}

Highlight ReadHighlight(Connection& cnSet)
{
    Highlight h;
    QSqlQuery q = cnSet.exec(QStringLiteral("SELECT PrdAtrrib, PrdColor FROM PrdColor ORDER BY PrdColorId"), {},
                             QStringLiteral("Product colour"));
    if (q.next()) {
        // The number is passed on as text without a check, so set can be true with a number that
        // ColourParts refuses.
        h.set = true;
        h.attribute = q.value(0).toString().trimmed();
        h.number = q.value(1).toString().trimmed();
    }
    return h;
}

void SaveHighlight(Connection& cnSet, const QString& attribute, const QString& number)
{
    Transaction tr(cnSet);
    // min() over an empty table still returns a row, holding NULL, hence the null test beside the
    // validity test. The lowest id is also the row ReadHighlight takes, so the update changes the
    // colour in use.
    const QVariant first =
        cnSet.value(QStringLiteral("SELECT min(PrdColorId) FROM PrdColor"), {}, QStringLiteral("Product colour"));
    if (first.isValid() && !first.isNull()) {
        cnSet.execute(QStringLiteral("UPDATE PrdColor SET PrdAtrrib = ?, PrdColor = ? WHERE PrdColorId = ?"),
                      {attribute.trimmed().left(50), number.trimmed(), first.toInt()},
                      QStringLiteral("Product colour"));
    } else {
        cnSet.execute(QStringLiteral("INSERT INTO PrdColor (PrdColorId, PrdAtrrib, PrdColor) VALUES (1, ?, ?)"),
                      {attribute.trimmed().left(50), number.trimmed()}, QStringLiteral("Product colour"));
    }
    tr.commit();
}

void ClearHighlight(Connection& cnSet)
{
    Transaction tr(cnSet);
    // All rows go, because ReadHighlight would otherwise take the next one as the colour.
    cnSet.execute(QStringLiteral("DELETE FROM PrdColor"), {}, QStringLiteral("Product colour"));
    tr.commit();
}

QList<Field> Fields(Connection& cnMst, int newId)
{
    QList<Field> out;
    QSqlQuery q =
        cnMst.exec(QStringLiteral("SELECT PrdFldId, PrdFldName FROM PrdFld WHERE NewId = ? ORDER BY PrdFldId"), {newId},
                   QStringLiteral("Product fields"));
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

QString SaveField(AppState& st, Field& f)
{
    // The trim comes last because the cut can end on a blank: 49 letters, a blank and another word
    // are cut to 50 characters and then trimmed to 49.
    const QString n = LXUtil01::RemApos(f.name).left(50).trimmed();
    if (n.isEmpty())
        return MsgFieldEmpty;
    Connection& cn = *st.gcnMst;
    Transaction tr(cn);
    // The field's own id is left out of the search, so a rename that changes only the case of its
    // name passes.
    if (cn.exists(
            QStringLiteral("SELECT 1 FROM PrdFld WHERE NewId = ? AND upper(trim(PrdFldName)) = ? AND PrdFldId <> ?"),
            {st.gintNewId, n.toUpper(), f.id}, QStringLiteral("Product fields")))
        return MsgFieldExists;
    // A refusal above leaves f as it came; from here it takes the cleaned name and, if new, its
    // key, so the caller sees what is stored.
    f.name = n;
    if (f.id <= 0) {
        f.id = static_cast<int>(
            cn.nextKey(QStringLiteral("PrdFld"), QStringLiteral("PrdFldId"), QStringLiteral("Product fields")));
        cn.execute(QStringLiteral("INSERT INTO PrdFld (PrdFldId, NewId, PrdFldName, PrdFldValId) VALUES (?, ?, ?, 0)"),
                   {f.id, st.gintNewId, n}, QStringLiteral("Product fields"));
    } else {
        cn.execute(QStringLiteral("UPDATE PrdFld SET PrdFldName = ? WHERE PrdFldId = ? AND NewId = ?"),
                   {n, f.id, st.gintNewId}, QStringLiteral("Product fields"));
    }
    tr.commit();
    return {};
}

QString DeleteField(AppState& st, int fieldId)
{
    Connection& cn = *st.gcnMst;
    // Blank values do not count as use; their rows are removed together with the field below.
    if (cn.exists(QStringLiteral("SELECT 1 FROM PrdDetFld WHERE PrdFldId = ? AND trim(PrdFldVal) <> ''"), {fieldId},
                  QStringLiteral("Product fields")))
        return MsgFieldInUse;
    Transaction tr(cn);
    cn.execute(QStringLiteral("DELETE FROM PrdDetFld WHERE PrdFldId = ?"), {fieldId}, QStringLiteral("Product fields"));
    cn.execute(QStringLiteral("DELETE FROM PrdFld WHERE PrdFldId = ? AND NewId = ?"), {fieldId, st.gintNewId},
               QStringLiteral("Product fields"));
    tr.commit();
    return {};
}

QMap<int, QString> FieldValues(Connection& cnMst, long long prdId)
{
    QMap<int, QString> out;
    QSqlQuery q =
        cnMst.exec(QStringLiteral("SELECT PrdFldId, PrdFldVal FROM PrdDetFld WHERE PrdId = ? ORDER BY PrdDetFldId"),
                   {prdId}, QStringLiteral("Product fields"));
    // A later insert replaces an earlier one, so if a field has two rows, the one with the higher
    // PrdDetFldId wins.
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toString());
    return out;
}

}  // namespace ProductSettings
