/*
 * Passes a document to the print or label dialog through callbacks and gives the window the number
 * and prefix stored in SP. Both buttons read these before the dialog opens, whereas the print
 * after a save reads nothing and only forwards its request.
 */
#include "purchase/PurchasePrint.h"

#include "core/DbError.h"
#include "core/SqlText.h"
#include "purchase/PurchaseDoc.h"

#include <QSqlQuery>

namespace PurchasePrint {
namespace {

// The shown document's number and prefix; a failed read shows its box.
Boxes boxesOf(AppState& st, long long spId, const QString& label)
{
    Boxes b;
    // The error is caught here so that callers still reach their dialog; the boxes then stay
    // empty, as they do when SP has no such row.
    try {
        QSqlQuery q = st.gcnYear->exec(QStringLiteral("SELECT DocNo, DocPref FROM SP WHERE SPId = ?"), {spId},
                                       QStringLiteral("Print"));
        if (q.next()) {
            b.docNo = q.value(0).isNull() ? QString() : QString::number(q.value(0).toLongLong());
            b.prefix = SqlText::text(q.value(1));
        }
    } catch (const DbError& e) {
        Msg::show({TitleError, e.userText(label, DbError::Form::Numbered), Msg::Icon::Information});
    }
    return b;
}

}  // namespace

QString Caption(int docKind)
{
    // A sales return is no purchase bill: its print is titled as the return window's.
    if (docKind == PurchaseDoc::KindSalesReturn)
        return CaptionSalesReturn;
    return docKind == PurchaseDoc::KindOrder ? CaptionOrder : CaptionBill;
}

Boxes Print(AppState& st, int docKind, long long spId, double net, const Dialogs& d)
{
    const Boxes b = boxesOf(st, spId, LabelPrint);
    // An unset callback is skipped, since calling an empty std::function throws.
    if (d.print)
        d.print(Caption(docKind), PrintRequest::of(docKind, spId, net));
    return b;
}

Boxes PrintLabels(AppState& st, long long spId, const Dialogs& d)
{
    const Boxes b = boxesOf(st, spId, LabelLabels);
    if (d.labels)
        d.labels(spId);
    return b;
}

void PrintAfterSave(const PrintRequest& savedDoc, bool saved, const Dialogs& d)
{
    if (saved && d.print)
        d.print(CaptionAfterSave, savedDoc);
}

}  // namespace PurchasePrint
