/*
 * Copies factory form definitions from a fresh settings database into the company's own one, row
 * by row under fixed ids. Everything goes through copyRows, which tries an update and inserts when
 * no row was hit. UpdateCustomisation handles the FormDef1 headers first, then the FormDef2
 * controls of each form, and last fills in the missing Required values. The settings connection in
 * AppState must be open, as it is dereferenced without a test.
 */
#include "core/MdlUpCustPharma.h"

#include "core/LXUtil03.h"

#include <QSqlQuery>

namespace MdlUpCustPharma {

namespace {

const QStringList kHeader{QStringLiteral("NewId"), QStringLiteral("FormName"), QStringLiteral("DocId"),
                          QStringLiteral("FormDef1Ext")};
// Required is left out of this list, and that is what preserves the user's choice: a column named
// here is overwritten on every run.
const QStringList kControl{QStringLiteral("FormDef1Id"),  QStringLiteral("CtrlType"),    QStringLiteral("CtrlName"),
                           QStringLiteral("CtrlName2"),   QStringLiteral("CtrlLblname"), QStringLiteral("FontName"),
                           QStringLiteral("CtrlCaption"), QStringLiteral("CtrlAlign"),   QStringLiteral("CtrlTop"),
                           QStringLiteral("CtrlLeft"),    QStringLiteral("CtrlWidth"),   QStringLiteral("CtrlTabStop"),
                           QStringLiteral("CtrlDefault")};

// Copies the factory columns of the template's rows: rewritten where the
// row is there, added where not.
void copyRows(Connection& tpl, Connection& cn, const QString& table, const QString& key, const QStringList& cols,
              const QString& where)
{
    const QString step = QStringLiteral("Updating customisation");
    // The key is selected first, so it is value 0 of each row and the listed columns are values 1
    // to cols.size().
    QSqlQuery q = tpl.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
                               .arg(key, cols.join(QStringLiteral(", ")), table, where),
                           {}, step);
    QStringList sets;
    for (const QString& c : cols)
        sets << c + QStringLiteral(" = ?");
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), key);
    // One placeholder for the key plus one per column: the four columns of kHeader give five.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?%4)")
            .arg(table, key, cols.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(cols.size()));
    while (q.next()) {
        QVariantList values;
        for (int i = 1; i <= cols.size(); ++i)
            values << q.value(i);
        // The update binds the key last, for its WHERE, and the insert binds it first. Changing
        // either statement means changing its order of values.
        if (cn.execute(update, values + QVariantList{q.value(0)}, step) == 0)
            cn.execute(insert, QVariantList{q.value(0)} + values, step);
    }
}

// The factory rows of one customisable form, by their fixed ids: captions
// and names come back, the user's Required choice stays. One transaction.
void updateForm(Connection& tpl, Connection& cn, int formDef1Id)
{
    Transaction tr(cn);
    copyRows(tpl, cn, QStringLiteral("FormDef2"), QStringLiteral("FormDef2Id"), kControl,
             QStringLiteral("FormDef1Id = %1").arg(formDef1Id));
    tr.commit();
}

}  // namespace

// The temporary template connection lives until the end of this full expression, so it stays open
// for the whole copy.
void UpdatePurCustomisation(const AppState& st) { updateForm(*LXUtil03::FreshSettings(st), *st.gcnSet, 5); }

void UpdateOpStkCustomisation(const AppState& st) { updateForm(*LXUtil03::FreshSettings(st), *st.gcnSet, 6); }

void UpdateCustomisation(const AppState& st)
{
    ConnectionPtr tpl = LXUtil03::FreshSettings(st);
    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    copyRows(*tpl, cn, QStringLiteral("FormDef1"), QStringLiteral("FormDef1Id"), kHeader,
             QStringLiteral("FormDef1Id IN (4, 5, 6)"));
    for (const int form : {4, 5, 6})
        updateForm(*tpl, cn, form);
    // Comes after the copying because inserted rows are written without Required. It has no form
    // filter, so rows of other forms are filled too.
    cn.execute(QStringLiteral("UPDATE FormDef2 SET Required = 0 WHERE Required IS NULL"), {},
               QStringLiteral("Updating customisation"));
    tr.commit();
}

}  // namespace MdlUpCustPharma
