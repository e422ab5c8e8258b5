/*
 * Reads and saves which print formats a company uses for each document, and the top and bottom
 * margins of its text print. Format catalogue and document names come from gcnDatSet, while the
 * company's choices are PrnFrmt rows in gcnSet, one for graphics and one for text. A document name
 * is first resolved to its ids, and everything else is looked up by those. Margins are separate:
 * they live in Frmt1 on a connection the caller passes and are keyed by document kind alone.
 */
#include "printing/PrintFormatSettings.h"

#include "core/Connection.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace PrintFormatSettings {

namespace {

// Step name passed with the format statements; the margin functions pass "Print margins" instead.
const QString kFormatStep = QStringLiteral("Print format");

QList<FormatEntry> formatEntries(Connection& cn, int docId, const QString& winText)
{
    QList<FormatEntry> out;
    QSqlQuery q = cn.exec(QStringLiteral("Select FrmtListId, FrmtUsrName from FrmtList where DocId = ? and "
                                         "WinText = ? order by FrmtListId"),
                          {docId, winText}, kFormatStep);
    while (q.next())
        out << FormatEntry{q.value(0).toInt(), q.value(1).toString()};
    return out;
}

// Gives 0 when the company has no row for the kind, or a row whose format was never set, because
// an invalid or null value converts to 0. Callers treat 0 as no choice.
int savedFormatId(AppState& st, int docId, int kind)
{
    return st.gcnSet
        ->value(QStringLiteral("Select FrmtListId from PrnFrmt where NewId = ? and OldId = ? and DocId = ?"),
                {st.gintNewId, kind, docId}, kFormatStep)
        .toInt();
}

// Gives an empty name when the id is not in the catalogue.
QString catalogueName(AppState& st, int frmtListId)
{
    return st.gcnDatSet
        ->value(QStringLiteral("Select FrmtName from FrmtList where FrmtListId = ?"), {frmtListId}, kFormatStep)
        .toString();
}

// The found flag tells a missing document from one whose ids happen to be 0.
struct FormDocument {
    bool found = false;
    int docId = 0;
    int formListId = 0;
};

// Both sides are trimmed and upper-cased, so " jv " finds "JV". If several forms share a name, the
// lowest FormListId wins.
FormDocument findDocument(AppState& st, const QString& name)
{
    QSqlQuery q = st.gcnDatSet->exec(
        QStringLiteral("Select DocId, FormListId from FormList where upper(trim(FormUsrName)) = ? order by FormListId"),
        {name.trimmed().toUpper()}, kFormatStep);
    if (!q.next())
        return {};
    return {true, q.value(0).toInt(), q.value(1).toInt()};
}

// The row of the company, kind and document; added with the next key when
// missing. Returns its key.
long long prnFrmtRow(Connection& cn, int newId, int kind, int docId)
{
    const QVariant id =
        cn.value(QStringLiteral("Select PrnFrmtId from PrnFrmt where DocId = ? and NewId = ? and OldId = ?"),
                 {docId, newId, kind}, kFormatStep);
    if (id.isValid() && !id.isNull())
        return id.toLongLong();
    // On an empty table max() is null, which converts to 0, so the first key is 1. SaveChoice
    // calls this inside its transaction, which keeps the new key and the later update together.
    const long long next = cn.value(QStringLiteral("Select max(PrnFrmtId) from PrnFrmt")).toLongLong() + 1;
    // Only the key columns are filled; the format columns wait for the caller's update, and until
    // then savedFormatId reads the row as 0.
    cn.exec(QStringLiteral("Insert into PrnFrmt (PrnFrmtId, NewId, OldId, DocId) values (?, ?, ?, ?)"),
            {next, newId, kind, docId}, kFormatStep);
    return next;
}

}  // namespace

QStringList DocumentNames(AppState& st)
{
    QStringList out;
    QSqlQuery q =
        st.gcnDatSet->exec(QStringLiteral("Select FormUsrName from FormList order by FormUsrName"), {}, kFormatStep);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Resolves the name, then gathers both format lists, and finally the saved ids with the names they
// stand for. An unknown name returns the empty structure with found false. The saved ids are read
// before the names because the last two lookups use them.
DocumentFormats LoadDocument(AppState& st, const QString& documentName)
{
    DocumentFormats d;
    const FormDocument doc = findDocument(st, documentName);
    if (!doc.found)
        return d;
    d.found = true;
    d.docId = doc.docId;
    d.formListId = doc.formListId;
    d.graphics = formatEntries(*st.gcnDatSet, d.docId, QStringLiteral("W"));
    d.text = formatEntries(*st.gcnDatSet, d.docId, QStringLiteral("T"));
    d.savedGraphicsId = savedFormatId(st, d.docId, kGraphicsRow);
    d.savedTextId = savedFormatId(st, d.docId, kTextRow);
    d.savedTextName = st.gcnDatSet
                          ->value(QStringLiteral("Select FrmtUsrName from FrmtList where FrmtListId = ?"),
                                  {d.savedTextId}, kFormatStep)
                          .toString();
    d.savedFileName = catalogueName(st, d.savedGraphicsId);
    return d;
}

// Description and file come from the shared catalogue, the heading from the company's own graphics
// row. That row must also hold this frmtListId, so a format other than the saved one comes back
// with an empty heading.
GraphicsDetail LoadGraphics(AppState& st, int docId, int frmtListId)
{
    GraphicsDetail g;
    QSqlQuery q = st.gcnDatSet->exec(QStringLiteral("Select FrmtDesc, FrmtName from FrmtList where FrmtListId = ?"),
                                     {frmtListId}, kFormatStep);
    if (!q.next())
        return g;
    g.found = true;
    g.description = q.value(0).toString();
    g.fileName = q.value(1).toString();
    // The open company's own heading: another company's choice of the same
    // format is not this one's.
    g.heading = st.gcnSet
                    ->value(QStringLiteral("Select RptHdng from PrnFrmt where NewId = ? and OldId = ? and DocId = ? "
                                           "and FrmtListId = ?"),
                            {st.gintNewId, kGraphicsRow, docId, frmtListId}, kFormatStep)
                    .toString();
    return g;
}

// Works on two connections in turn: the catalogue rename is committed first, then the company's
// rows follow in a second transaction. A failure in the second part therefore leaves the rename in
// place. The document is looked up before either, so an unknown name changes nothing.
bool SaveChoice(AppState& st, const FormatChoice& choice)
{
    const FormDocument doc = findDocument(st, choice.documentName);
    if (!doc.found)
        return false;
    {
        Connection& cat = *st.gcnDatSet;
        Transaction tr(cat);
        // The rename applies to the remembered entry, which may differ from graphicsId, the entry
        // saved as the company's choice below.
        cat.execute(QStringLiteral("Update FrmtList set FrmtUsrName = ? where FrmtListId = ?"),
                    {choice.graphicsText, choice.rememberedGraphicsId}, kFormatStep);
        tr.commit();
    }
    Connection& cn = *st.gcnSet;
    Transaction tr(cn);
    // With an empty text the graphics row is neither created nor changed, so an earlier choice and
    // heading remain.
    if (!choice.graphicsText.isEmpty()) {
        const long long id = prnFrmtRow(cn, st.gintNewId, kGraphicsRow, doc.docId);
        // A text without a selected entry still writes the row, with an empty name and format id
        // 0, which reads back as no choice.
        const QString name = choice.graphicsId != 0 ? catalogueName(st, choice.graphicsId) : QString();
        // The heading is cut to kHeadingLength, so of 35 characters the first 30 are stored.
        cn.execute(QStringLiteral("Update PrnFrmt set FrmtName = ?, FrmtListId = ?, FormListId = ?, RptHdng = ? "
                                  "where PrnFrmtId = ?"),
                   {name, choice.graphicsId, doc.formListId, choice.heading.left(kHeadingLength), id}, kFormatStep);
    }
    // The text row is created even when no text format is selected; an existing choice is then
    // left untouched.
    const long long textRow = prnFrmtRow(cn, st.gintNewId, kTextRow, doc.docId);
    if (choice.textId != 0) {
        cn.execute(
            QStringLiteral("Update PrnFrmt set FrmtName = ?, FrmtListId = ?, FormListId = ? where PrnFrmtId = ?"),
            {catalogueName(st, choice.textId), choice.textId, doc.formListId, textRow}, kFormatStep);
    }
    tr.commit();
    return true;
}

// The list is built on the first call and shared afterwards, so callers get a reference to
// constant data. Its order is the order offered, and docId is what the margin functions search by;
// the caption is only for display.
const QList<MarginDocument>& MarginDocuments()
{
    static const QList<MarginDocument> docs = {
        {QStringLiteral("Tarvel - Sales Invoice - Cash(Retail)"), 135},
        {QStringLiteral("Tarvel - Sales Invoice - Credit(Retail)"), 141},
        {QStringLiteral("Tarvel - Sales Return (Retail)"), 142},
        {QStringLiteral("Cash Deposit"), 62},
        {QStringLiteral("Cash Withdrawal"), 63},
        {QStringLiteral("Rceipt Voucher"), 67},
        {QStringLiteral("Payment Voucher"), 68},
        {QStringLiteral("JV"), 69},
        {QStringLiteral("Debit Note"), 70},
        {QStringLiteral("Credit Note"), 71},
        {QStringLiteral("Sales Invoice (Pharmacy Edition)"), 87},
        {QStringLiteral("JV - Mfg Buy Down"), 138},
        {QStringLiteral("JV - Dealer Buy Down"), 139},
        {QStringLiteral("Sales Invoice (Manufacturing)"), 146},
        {QStringLiteral("Sales Invoice (Cash/Card/Credit)"), 148},
        {QStringLiteral("Sales Invoice - Standard"), 7},
        {QStringLiteral("Goods Received Note Standard (6x6 Text)"), 9},
        {QStringLiteral("Delivery Challan Standard "), 10},
        {QStringLiteral("Sales Return (6x6 Text)"), 11},
        {QStringLiteral("Sales Invoice Excise(Dalvine/Ummera) "), 165},
        {QStringLiteral("Sales Invoice Excise(Ostrell) 2"), 161},
        {QStringLiteral("Quotation 6X6 Text mode"), 77},
        {QStringLiteral("Delivery Challan Prd Disc "), 171},
        {QStringLiteral("Sales Invoice excise(Dealers)"), 2},
        {QStringLiteral("Sales Invoice Pharma"), 93},
        {QStringLiteral("Delivery challan Pharma"), 95},
        {QStringLiteral("Sales Invoice (PrdNos)"), 87},
        {QStringLiteral("Restaurant Bill (KOT)"), 104},
        {QStringLiteral("GDN For process"), 130},
        {QStringLiteral("Sales bill pharma Retail"), 210},
    };
    return docs;
}

QList<MarginDocument> MarginDocuments(Connection& cnFrmt, Connection& datSet)
{
    // Works on a copy, since the fixed list is shared by all callers.
    QList<MarginDocument> out = MarginDocuments();
    QSet<int> listed;
    for (const MarginDocument& d : out)
        listed.insert(d.docId);
    // Names are loaded once into a table rather than queried per kind in the loop below.
    QHash<int, QString> names;
    QSqlQuery n =
        datSet.exec(QStringLiteral("Select DocId, DocName from DocIdDef"), {}, QStringLiteral("Print margins"));
    while (n.next())
        names.insert(n.value(0).toInt(), n.value(1).toString().trimmed());
    QSqlQuery q =
        cnFrmt.exec(QStringLiteral("Select DocId from Frmt1 order by DocId"), {}, QStringLiteral("Print margins"));
    while (q.next()) {
        const int docId = q.value(0).toInt();
        // Skips kinds of the fixed list and repeated Frmt1 rows of a kind already added. Kind 7 is
        // in the fixed list and is passed over; a kind 500 with two rows is added once, captioned
        // "500" if DocIdDef has no name for it.
        if (listed.contains(docId))
            continue;
        listed.insert(docId);
        const QString name = names.value(docId);
        out << MarginDocument{name.isEmpty() ? QString::number(docId) : name, docId};
    }
    return out;
}

// With several rows for a kind the lowest FrmtId counts. Without one the margins stay 0 and found
// is false, which tells them from stored zeros.
Margins ReadMargins(Connection& cnFrmt, int docId)
{
    Margins m;
    QSqlQuery q =
        cnFrmt.exec(QStringLiteral("Select FrmtName, TopMargin, BotMargin from Frmt1 where DocId = ? order by FrmtId"),
                    {docId}, QStringLiteral("Print margins"));
    if (!q.next())
        return m;
    m.found = true;
    m.frmtName = q.value(0).toString();
    m.top = q.value(1).toInt();
    m.bottom = q.value(2).toInt();
    return m;
}

// Tries the update first and inserts only when no row was changed, so no separate lookup is
// needed. The update covers all rows of the kind, so ReadMargins gets the new values whichever row
// comes first.
void SaveMargins(Connection& cnFrmt, int docId, const QString& frmtName, int top, int bottom)
{
    const QString step = QStringLiteral("Print margins");
    Transaction tr(cnFrmt);
    const int n =
        cnFrmt.execute(QStringLiteral("Update Frmt1 set FrmtName = ?, TopMargin = ?, BotMargin = ? where DocId = ?"),
                       {frmtName, top, bottom, docId}, step);
    if (n == 0) {
        // The next key is one above the highest; an empty table gives 0 + 1 = 1.
        const long long id = cnFrmt.value(QStringLiteral("Select max(FrmtId) from Frmt1")).toLongLong() + 1;
        cnFrmt.exec(QStringLiteral("Insert into Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) "
                                   "values (?, ?, ?, ?, ?)"),
                    {id, docId, frmtName, top, bottom}, step);
    }
    tr.commit();
}

}  // namespace PrintFormatSettings
