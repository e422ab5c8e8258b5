/*
 * Adds a date range and a Show All button to the shared document search dialog, for vouchers of
 * kind docId. Showing the dialog, changing a date and pressing Show All each lead to PopList,
 * which reads the list anew. Its first flag ignores the date range, and its second allows the
 * message about an empty list.
 */
#include "masters/ui/frmSrchPhrmDoc.h"

#include "core/ui/WindowBuild.h"
#include "masters/DocSearch.h"
#include "masters/ui/MastersUi.h"
#include "core/ui/DateField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The union of what the callers show: number, patient, date, party and the party's bill number.
DocSearchDialog::Columns phrmDocColumns()
{
    // The numbers count the headings from 0: 2 is Doc Date, 5 is DocId and 6 is Sort Date. A
    // heading inserted before them shifts these positions.
    return {{QStringLiteral("Doc No"), QStringLiteral("Patient Name"), QStringLiteral("Doc Date"),
             QStringLiteral("Party Name"), QStringLiteral("Bill No"), QStringLiteral("DocId"),
             QStringLiteral("Sort Date")},
            {5, 6},
            5,
            2,
            6};
}
}  // namespace

frmSrchPhrmDoc::frmSrchPhrmDoc(AppState& st, int docId, QWidget* parent)
    : DocSearchDialog(st, parent, QStringLiteral("frmSrchPhrmDoc"), QStringLiteral("Search for Voucher"),
                      phrmDocColumns(), false, true),
      docId(docId)
{
    DTPFrDt = WindowBuild::named<DateField>(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::named<DateField>(this, QStringLiteral("DTPToDt"));
    for (DateField* d : {DTPFrDt, DTPToDt}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    cmdShowAll = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdShowAll"), QStringLiteral("&Show All"));
    // Keeps QDialog from making this the button that Enter presses.
    cmdShowAll->setAutoDefault(false);

    auto* dates = new QHBoxLayout;
    auto* lblFr = new QLabel(QStringLiteral("&From"), this);
    lblFr->setBuddy(DTPFrDt);
    auto* lblTo = new QLabel(QStringLiteral("&To"), this);
    lblTo->setBuddy(DTPToDt);
    dates->addWidget(lblFr);
    dates->addWidget(DTPFrDt);
    dates->addWidget(lblTo);
    dates->addWidget(DTPToDt);
    dates->addStretch(1);
    dates->addWidget(cmdShowAll);
    // Relies on the base class having set a QVBoxLayout, as the cast does not check it; position 0
    // puts the dates on top.
    static_cast<QVBoxLayout*>(layout())->insertLayout(0, dates);
    // The date widgets are created after those of the base class and would otherwise come last in
    // the tab order.
    setTabOrder(DTPFrDt, DTPToDt);
    setTabOrder(DTPToDt, cmdShowAll);
    setTabOrder(cmdShowAll, lvwDoc);
    setTabOrder(lvwDoc, cmdOk);
    setTabOrder(cmdOk, cmdCancel);

    // The whole open year at first, so a document is found whatever its date.
    DTPFrDt->setDate(st.gdtFrDate.isValid() ? st.gdtFrDate : QDate::currentDate());
    DTPToDt->setDate(st.gdtToDate.isValid() ? st.gdtToDate : QDate::currentDate());
    // Connected after the starting dates are set, so setting them starts no search. A date change
    // passes false for tell, because an empty list may be only a passing state while the user
    // adjusts the range.
    connect(DTPFrDt, &DateField::dateChanged, this, [this] { PopList(false, false); });
    connect(DTPToDt, &DateField::dateChanged, this, [this] { PopList(false, false); });
    connect(cmdShowAll, &QPushButton::clicked, this, [this] { PopList(true, true); });
}

void frmSrchPhrmDoc::fillOnShow()
{
    PopList(false, true);
    lvwDoc->setFocus();
}

void frmSrchPhrmDoc::PopList(bool all, bool tell)
{
    const QList<DocRow> rows = listDocuments(
        [&] {
            // Show All passes two null dates in place of the range and leaves the date fields as
            // they are.
            return all ? DocSearch::DocumentsBetween(m_st, docId, {}, {})
                       : DocSearch::DocumentsBetween(m_st, docId, DTPFrDt->date(), DTPToDt->date());
        },
        [](const DocRow& r) -> QStringList {
            // Fills the first five columns only; DocId and Sort Date get no text here.
            return {r.docNo, r.patientName, r.date.toString(QStringLiteral("dd/MMM/yyyy")), r.partyName, r.billNo};
        });
    if (rows.isEmpty() && tell)
        tellEmpty(QStringLiteral("There is no Voucher."));
}
