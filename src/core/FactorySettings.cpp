/*
 * Fills in the default rows for printing, entry forms and margins, and makes a missing GST account
 * on demand. Seed() writes the settings database first, through SeedSettings(), and then the
 * format database, through SeedMargins(). Fixed lists drive the loops, and each loop looks a row
 * up before it inserts, so a repeated run adds only what is absent. EnsureGstAccount() stands
 * apart: it works on its own connection and Seed() does not call it.
 */
#include "core/FactorySettings.h"

#include <QDate>
#include <QSqlQuery>

namespace FactorySettings {

namespace {

const QString kStep = QStringLiteral("Factory settings");

// Format kind 2 (text, catalogue "T") or 1 (report file, catalogue "W").
void seedFormats(Connection& set, Connection& datSet, int newId, int kind, const QList<TextFormat>& formats)
{
    // kind also goes into the OldId column of PrnFrmt, so one document can hold a text row (2) and
    // a report row (1) side by side, as 95, 92 and 96 do.
    const QString winText = kind == 2 ? QStringLiteral("T") : QStringLiteral("W");
    Transaction tr(set);
    // max() over an empty table is Null, which reads as 0, so numbering starts at 1. The id
    // advances only on an insert: on an empty table the 14 text rows take 1 to 14 and the 4 report
    // rows, seeded after them, 15 to 18.
    long long next = set.value(QStringLiteral("SELECT max(PrnFrmtId) FROM PrnFrmt"), {}, kStep).toLongLong() + 1;
    for (const TextFormat& f : formats) {
        if (set.exists(QStringLiteral("SELECT 1 FROM PrnFrmt WHERE NewId = ? AND OldId = ? AND DocId = ?"),
                       {newId, kind, f.docId}))
            continue;
        // The layout entry must match document, kind letter and code together; the form entry
        // below depends on the document alone.
        const int frmtListId =
            datSet
                .value(QStringLiteral("SELECT FrmtListId FROM FrmtList WHERE DocId = ? AND WinText = ? AND "
                                      "FrmtName = ? ORDER BY FrmtListId"),
                       {f.docId, winText, f.code}, kStep)
                .toInt();
        const int formListId =
            datSet
                .value(QStringLiteral("SELECT FormListId FROM FormList WHERE DocId = ? ORDER BY FormListId"), {f.docId},
                       kStep)
                .toInt();
        set.execute(QStringLiteral("INSERT INTO PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName, FrmtListId, "
                                   "FormListId, RptHdng) VALUES (?, ?, ?, ?, ?, ?, ?, '')"),
                    {next++, newId, kind, f.docId, f.code, frmtListId, formListId}, kStep);
    }
    tr.commit();
}

void seedForms(Connection& set, int newId, int oldId)
{
    Transaction tr(set);
    for (const QString& form : TaxForms()) {
        // The lookup ignores case and outer blanks, so a row stored as "frmdcphrm " counts as
        // present and is left alone.
        if (set.exists(QStringLiteral("SELECT 1 FROM FormDef WHERE upper(trim(FormName)) = ? AND NewId = ? AND "
                                      "OldId = ?"),
                       {form.toUpper(), newId, oldId}))
            continue;
        set.execute(QStringLiteral("INSERT INTO FormDef (FormName, NewId, OldId, Ext1, MenuName) VALUES (?, ?, ?, ?, "
                                   "'')"),
                    {form, newId, oldId, kFormString}, kStep);
    }
    tr.commit();
}

void seedMargins(Connection& frmt)
{
    Transaction tr(frmt);
    long long next = frmt.value(QStringLiteral("SELECT max(FrmtId) FROM Frmt1"), {}, kStep).toLongLong() + 1;
    for (const TextFormat& f : TextFormats()) {
        // Margins are looked up by document alone, with no company or year. A document that has
        // only a report format, such as 77, gets no row, since the loop runs over TextFormats().
        if (frmt.exists(QStringLiteral("SELECT 1 FROM Frmt1 WHERE DocId = ?"), {f.docId}))
            continue;
        frmt.execute(QStringLiteral("INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (?, ?, "
                                    "?, ?, ?)"),
                     {next++, f.docId, kMarginName, kTopMargin, kBottomMargin}, kStep);
    }
    tr.commit();
}

}  // namespace

bool EnsureGstAccount(Connection& mst, int newId, int oldId, long long actId)
{
    // Any existing account passes, GST or not. Of the absent ids, only 21, 22 and 23 are created;
    // another id returns false with nothing written.
    if (mst.exists(QStringLiteral("SELECT 1 FROM ActMst WHERE ActId = ?"), {actId}, kStep))
        return true;
    for (const GstComponent& g : kGstComponents) {
        if (g.actId != actId)
            continue;
        const QString name = QString::fromLatin1(g.accountName);
        const QDate today = QDate::currentDate();
        Transaction tr(mst);
        // The name goes in twice, as ActName and as ActUsrCode1.
        mst.execute(QStringLiteral("INSERT INTO ActMst (ActId, NewId, OldId, LocId, ActName, ActType, ActGrpId, "
                                   "ActUsrCode1, ActUsrCode2, Mstts, UserId, MOut, WID, EDT, MDT) "
                                   "VALUES (?, ?, ?, 0, ?, '', ?, ?, 0, 0, 0, 0, 0, ?, ?)"),
                    {actId, newId, oldId, name, kDutiesAndTaxesGroup, name, today, today}, kStep);
        tr.commit();
        return true;
    }
    return false;
}

const QList<TextFormat>& TextFormats()
{
    // Built once, at the first call; the returned reference stays good until the program ends.
    static const QList<TextFormat> formats = [] {
        QList<TextFormat> out;
        // Bills, challans, inward documents and returns: the pharmacy bill 8 x 6.
        for (int docId : {93, 210, 95, 92, 94, 96, 97})
            out << TextFormat{docId, QStringLiteral("2")};
        // Vouchers: 80 columns.
        for (int docId : {62, 63, 67, 68, 69, 70, 71})
            out << TextFormat{docId, QStringLiteral("8")};
        return out;
    }();
    return formats;
}

const QList<TextFormat>& ReportFormats()
{
    // The quotation, the challan, the purchase and the sales return print
    // their reports in window mode, to the screen and to a file.
    static const QList<TextFormat> formats{{77, QStringLiteral("RptQuotBill.rpt")},
                                           {95, QStringLiteral("RptPhrmDCBill.rpt")},
                                           {92, QStringLiteral("RptPhrmPurBill.rpt")},
                                           {96, QStringLiteral("RptPhrmSlsRetBill.rpt")}};
    return formats;
}

const QStringList& TaxForms()
{
    static const QStringList forms{QStringLiteral("FrmSalesPhrmI"), QStringLiteral("FrmPurPhrmI"),
                                   QStringLiteral("FrmDCPhrm"),     QStringLiteral("FrmSalCounter"),
                                   QStringLiteral("FrmSalRetPhrm"), QStringLiteral("FrmPurRetPhrm"),
                                   QStringLiteral("FrmSalesPhrm")};
    return forms;
}

void SeedSettings(Connection& set, Connection& datSet, int newId, int oldId)
{
    // Each of these calls commits its own transaction, so a failure in a later one does not undo
    // the earlier ones, and running again fills in the rest.
    seedFormats(set, datSet, newId, 2, TextFormats());
    seedFormats(set, datSet, newId, 1, ReportFormats());
    seedForms(set, newId, oldId);
}

void SeedMargins(Connection& frmt) { seedMargins(frmt); }

void Seed(Connection& set, Connection& frmt, Connection& datSet, int newId, int oldId)
{
    SeedSettings(set, datSet, newId, oldId);
    SeedMargins(frmt);
}

}  // namespace FactorySettings
