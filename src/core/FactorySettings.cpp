#include "core/FactorySettings.h"

#include <QSqlQuery>

namespace FactorySettings {

namespace {

const QString kStep = QStringLiteral("Factory settings");

void seedTextFormats(Connection& set, Connection& datSet, int newId)
{
    Transaction tr(set);
    long long next = set.value(QStringLiteral("SELECT max(PrnFrmtId) FROM PrnFrmt"), {}, kStep).toLongLong() + 1;
    for (const TextFormat& f : TextFormats()) {
        if (set.exists(QStringLiteral("SELECT 1 FROM PrnFrmt WHERE NewId = ? AND OldId = 2 AND DocId = ?"),
                       {newId, f.docId}))
            continue;
        const int frmtListId =
            datSet
                .value(QStringLiteral("SELECT FrmtListId FROM FrmtList WHERE DocId = ? AND WinText = 'T' AND "
                                      "FrmtName = ? ORDER BY FrmtListId"),
                       {f.docId, f.code}, kStep)
                .toInt();
        const int formListId =
            datSet
                .value(QStringLiteral("SELECT FormListId FROM FormList WHERE DocId = ? ORDER BY FormListId"), {f.docId},
                       kStep)
                .toInt();
        set.execute(QStringLiteral("INSERT INTO PrnFrmt (PrnFrmtId, NewId, OldId, DocId, FrmtName, FrmtListId, "
                                   "FormListId, RptHdng) VALUES (?, ?, 2, ?, ?, ?, ?, '')"),
                    {next++, newId, f.docId, f.code, frmtListId, formListId}, kStep);
    }
    tr.commit();
}

void seedForms(Connection& set, int newId, int oldId)
{
    Transaction tr(set);
    for (const QString& form : TaxForms()) {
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
        if (frmt.exists(QStringLiteral("SELECT 1 FROM Frmt1 WHERE DocId = ?"), {f.docId}))
            continue;
        frmt.execute(QStringLiteral("INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (?, ?, "
                                    "?, ?, ?)"),
                     {next++, f.docId, kMarginName, kTopMargin, kBottomMargin}, kStep);
    }
    tr.commit();
}

}  // namespace

const QList<TextFormat>& TextFormats()
{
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

const QStringList& TaxForms()
{
    static const QStringList forms{QStringLiteral("FrmSalesPhrmI"), QStringLiteral("FrmPurPhrmI"),
                                   QStringLiteral("FrmDCPhrm"),     QStringLiteral("FrmSalCounter"),
                                   QStringLiteral("FrmSalRetPhrm"), QStringLiteral("FrmPurRetPhrm"),
                                   QStringLiteral("FrmSalesPhrm")};
    return forms;
}

void Seed(Connection& set, Connection& frmt, Connection& datSet, int newId, int oldId)
{
    seedTextFormats(set, datSet, newId);
    seedForms(set, newId, oldId);
    seedMargins(frmt);
}

}  // namespace FactorySettings
