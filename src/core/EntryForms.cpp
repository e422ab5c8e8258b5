/*
 * Keeps the settings of the entry windows in two separate groups of tables. FormDef holds one
 * company and year's option strings and menu routes: FormRows merges them with the built-in list,
 * SaveFormString and SetRoute write them, and RoutedForm reads a route back. FormDef1 and FormDef2
 * are read without a company condition: an id from Definitions or DefinitionOf goes to Controls,
 * whose rows go back to SaveRequired. The settings database must be open before the calls that
 * read or write it; RoutedForm alone checks this.
 */
#include "core/EntryForms.h"

#include <QSet>

namespace EntryForms {

// The list is built at the first call and then stays, so the reference remains valid. Its order is
// the order in which FormRows gives these windows.
const QList<KnownForm>& KnownForms()
{
    static const QList<KnownForm> forms{
        {QStringLiteral("FrmSalesPhrmI"), QStringLiteral("Sales Invoice - Pharma")},
        {QStringLiteral("FrmPurPhrmI"), QStringLiteral("Purchase - Pharma")},
        {QStringLiteral("FrmDCPhrm"), QStringLiteral("Delivery Challan - Pharma")},
        {QStringLiteral("FrmDCPhrmDG"), QStringLiteral("Delivery Challan - Pharma, Godown per Line")},
        {QStringLiteral("FrmSalCounter"), QStringLiteral("Counter Sales")},
        {QStringLiteral("FrmSalRetPhrm"), QStringLiteral("Sales Return - Pharma")},
        {QStringLiteral("FrmPurRetPhrm"), QStringLiteral("Purchase Return - Pharma")},
        {QStringLiteral("FrmSalesPhrm"), QStringLiteral("Sales Invoice - Pharma (earlier form)")},
        {QStringLiteral("frmSalBilNew"), QStringLiteral("Sales Bill - Registers and Recalculation")},
        {QStringLiteral("frmSalesBill"), QStringLiteral("Sales Bill - Standard")},
        {QStringLiteral("frmSalesBillDG"), QStringLiteral("Sales Bill - Standard, Godown per Line")},
        {QStringLiteral("frmDC"), QStringLiteral("Delivery Challan - Standard")},
        {QStringLiteral("frmDCDG"), QStringLiteral("Delivery Challan - Standard, Godown per Line")},
        {QStringLiteral("RptLvTax"), QStringLiteral("Tax Register")},
    };
    return forms;
}

// Every window named here is also in KnownForms, so its settings can be listed. SetRoute does not
// check its arguments against this list.
const QList<Route>& Routes()
{
    static const QList<Route> routes{
        {QStringLiteral("mnuSales1"),
         QStringLiteral("Sales bill"),
         {QStringLiteral("frmSalesBill"), QStringLiteral("frmSalesBillDG")}},
        {QStringLiteral("mnuDC1"),
         QStringLiteral("Delivery challan"),
         {QStringLiteral("frmDC"), QStringLiteral("frmDCDG"), QStringLiteral("FrmDCPhrm"),
          QStringLiteral("FrmDCPhrmDG")}},
    };
    return routes;
}

QList<FormRow> FormRows(AppState& st)
{
    QList<FormRow> out;
    QSet<QString> seen;
    // The hash finds a row by its upper-case name but keeps no order, so storedOrder remembers the
    // order of the query for the rows that are not built in.
    QHash<QString, FormRow> stored;
    QStringList storedOrder;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("SELECT FormName, Ext1, MenuName FROM FormDef "
                                                 "WHERE NewId = ? AND OldId = ? ORDER BY FormName"),
                                  {st.gintNewId, st.gintOldId}, QStringLiteral("Entry form settings"));
    while (q.next()) {
        FormRow r;
        r.formName = q.value(0).toString().trimmed();
        r.ext1 = q.value(1).toString();
        r.menuName = q.value(2).toString().trimmed();
        r.stored = true;
        // Names are matched trimmed and in upper case, as the updates below match them, so a row
        // stored as "FRMDC " belongs to the known window "frmDC".
        const QString key = r.formName.toUpper();
        if (!stored.contains(key)) {  // the first row found counts
            stored.insert(key, r);
            storedOrder << key;
        }
    }
    for (const KnownForm& k : KnownForms()) {
        const QString key = k.formName.toUpper();
        // A window without a row gets a default FormRow, whose stored is false; only then is the
        // name filled in from the list. A stored row keeps its own spelling, and the caption comes
        // from the list either way.
        FormRow r = stored.value(key);
        if (!r.stored)
            r.formName = k.formName;
        r.caption = k.caption;
        out << r;
        seen.insert(key);
    }
    // What remains are rows for windows outside the built-in list. They follow the known ones and
    // show their own name, as no caption exists for them.
    for (const QString& key : storedOrder) {
        if (seen.contains(key))
            continue;
        FormRow r = stored.value(key);
        r.caption = r.formName;
        out << r;
    }
    return out;
}

void SaveFormString(AppState& st, const QString& formName, const QString& ext1)
{
    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    // The count of changed rows tells whether the window has a row yet, so no separate read is
    // needed. An update leaves MenuName alone, so saving options keeps the route; a new row starts
    // with no route.
    const int n = cn.execute(QStringLiteral("UPDATE FormDef SET Ext1 = ? WHERE upper(trim(FormName)) = ? AND NewId = ? "
                                            "AND OldId = ?"),
                             {ext1, formName.trimmed().toUpper(), st.gintNewId, st.gintOldId},
                             QStringLiteral("Save entry form settings"));
    if (n == 0)
        cn.exec(QStringLiteral("INSERT INTO FormDef (FormName, NewId, OldId, Ext1, MenuName) VALUES (?, ?, ?, ?, '')"),
                {formName, st.gintNewId, st.gintOldId, ext1}, QStringLiteral("Save entry form settings"));
    tr.commit();
}

QString RoutedForm(AppState& st, const QString& menuName)
{
    // Without a settings database the answer is the same as for a menu item that has no route.
    if (!st.gcnSet)
        return {};
    return st.gcnSet
        ->value(QStringLiteral("SELECT FormName FROM FormDef WHERE NewId = ? AND OldId = ? AND MenuName = ?"),
                {st.gintNewId, st.gintOldId, menuName}, QStringLiteral("ShowForm"))
        .toString()
        .trimmed();
}

void SetRoute(AppState& st, const QString& menuName, const QString& formName)
{
    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    // The old route is cleared before the new one is set, so that one window at most holds the
    // menu item. Moving mnuDC1 from frmDC to FrmDCPhrm blanks the first row and then marks the
    // second. Both steps share a transaction, since stopping between them would leave the item
    // without a window.
    cn.exec(QStringLiteral("UPDATE FormDef SET MenuName = '' WHERE MenuName = ? AND NewId = ? AND OldId = ?"),
            {menuName, st.gintNewId, st.gintOldId}, QStringLiteral("Save entry form settings"));
    if (!formName.isEmpty()) {
        // A row holds a single menu name, so a window that served another menu item gives that one
        // up here.
        const int n = cn.execute(QStringLiteral("UPDATE FormDef SET MenuName = ? WHERE upper(trim(FormName)) = ? "
                                                "AND NewId = ? AND OldId = ?"),
                                 {menuName, formName.toUpper(), st.gintNewId, st.gintOldId},
                                 QStringLiteral("Save entry form settings"));
        if (n == 0)
            cn.exec(
                QStringLiteral("INSERT INTO FormDef (FormName, NewId, OldId, Ext1, MenuName) VALUES (?, ?, ?, '', ?)"),
                {formName, st.gintNewId, st.gintOldId, menuName}, QStringLiteral("Save entry form settings"));
    }
    tr.commit();
}

QList<Definition> Definitions(AppState& st)
{
    QList<Definition> out;
    QSqlQuery q =
        st.gcnSet->exec(QStringLiteral("SELECT FormDef1Id, DocId, FormName FROM FormDef1 ORDER BY FormDef1Id"), {},
                        QStringLiteral("Entry form customisation"));
    QSet<int> kinds;
    while (q.next()) {
        Definition d;
        d.formDef1Id = q.value(0).toInt();
        d.docId = q.value(1).toInt();
        d.caption = q.value(2).toString().trimmed();
        // The rows come in order of FormDef1Id, so the lowest id of a document kind is kept and
        // later duplicates are dropped. DefinitionOf sorts the same way; the two must agree on
        // which definition a kind uses.
        if (kinds.contains(d.docId))
            continue;
        kinds.insert(d.docId);
        out << d;
    }
    // The query is finished before the second pass reads the kind names over the other connection.
    q.finish();
    for (Definition& d : out) {
        if (!st.gcnDatSet)
            continue;
        const QString name = st.gcnDatSet
                                 ->value(QStringLiteral("SELECT DocName FROM DocIdDef WHERE DocId = ?"), {d.docId},
                                         QStringLiteral("Entry form customisation"))
                                 .toString()
                                 .trimmed();
        // The stored FormName stays as the caption when the kind has no name in DocIdDef or that
        // database is not open.
        if (!name.isEmpty())
            d.caption = name;
    }
    return out;
}

int DefinitionOf(AppState& st, int docId)
{
    return st.gcnSet
        ->value(QStringLiteral("SELECT FormDef1Id FROM FormDef1 WHERE DocId = ? ORDER BY FormDef1Id"), {docId},
                QStringLiteral("Entry form customisation"))
        .toInt();
}

QList<Control> Controls(AppState& st, int formDef1Id)
{
    QList<Control> out;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("SELECT FormDef2Id, CtrlCaption, Required FROM FormDef2 "
                                                 "WHERE FormDef1Id = ? ORDER BY FormDef2Id"),
                                  {formDef1Id}, QStringLiteral("Entry form customisation"));
    while (q.next()) {
        const QString caption = q.value(1).toString().trimmed();
        if (caption.isEmpty())
            continue;
        // Only the value 1 means required; NULL, 0 and other numbers read as not required.
        out << Control{q.value(0).toLongLong(), caption, q.value(2).toInt() == 1};
    }
    return out;
}

void SaveRequired(AppState& st, const QList<Control>& rows)
{
    // Every row passed in is written, changed or not. A failure partway leaves the rows before it
    // saved.
    for (const Control& c : rows) {
        Transaction tr(*st.gcnSet);
        st.gcnSet->exec(QStringLiteral("UPDATE FormDef2 SET Required = ? WHERE FormDef2Id = ?"),
                        {c.required ? 1 : 0, c.formDef2Id}, QStringLiteral("Entry form customisation"));
        tr.commit();
    }
}

}  // namespace EntryForms
