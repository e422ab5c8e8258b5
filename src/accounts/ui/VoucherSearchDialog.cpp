/*
 * Lists the vouchers of one kind and hands the chosen voucher's id back to whoever opened the
 * dialog. Search picks the dialog class for the kind, sets the receiver and runs it modally;
 * Picker wraps that call as a reusable hook. Each showing refills the list and puts the pick on
 * the first voucher read, then clicks and navigation keys move it through SelVchr. The pick leaves
 * the dialog only in cmdOk_Click.
 */
#include "accounts/ui/VoucherSearchDialog.h"

#include "accounts/VoucherRecords.h"
#include "accounts/ui/frmSearchVchr.h"
#include "accounts/ui/frmSearchVchrWP.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowRegistry.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace vouchersearchdialog {

// Columns 2 and 3 are hidden: column 2 is where SelVchr finds the voucher id, and column 3 holds
// the date as yyyy/MM/dd.
DocSearchDialog::Columns voucherColumns()
{
    DocSearchDialog::Columns c;
    c.headers = {QStringLiteral("Voucher No"), QStringLiteral("Voucher Date"), QStringLiteral("Vchr Id"),
                 QStringLiteral("Date")};
    c.hidden = {2, 3};
    c.idColumn = 2;
    c.dateColumn = 1;  // "Voucher Date" sorts in calendar order
    return c;
}

}  // namespace vouchersearchdialog

VoucherSearchDialog::VoucherSearchDialog(AppState& st, int docId, QWidget* parent, const QString& name,
                                         VoucherSearch::Order order, QList<int> kinds, bool sorted)
    : DocSearchDialog(st, parent, name, VoucherSearch::Title, vouchersearchdialog::voucherColumns(), false, true),
      docId(docId), m_order(order), m_kinds(std::move(kinds)), m_sorted(sorted)
{
    connect(lvwDoc, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* it) { SelVchr(lvwDoc->indexOfTopLevelItem(it)); });
}

bool VoucherSearchDialog::Search(AppState& st, QWidget* caller, int docId, long long& lngFile1Id)
{
    OpenRequest req;
    req.docId = docId;
    bool handed = false;
    auto run = [&](VoucherSearchDialog& dlg) {
        // The receiver must be set before exec, because cmdOk_Click writes through it while the
        // dialog is still running.
        dlg.setReceiver(&lngFile1Id);
        handed = dlg.exec() == QDialog::Accepted;
    };
    if (docId == Voucher::KindCashDeposit || docId == Voucher::KindCashWithdrawal) {
        frmSearchVchr dlg(st, req, caller);
        run(dlg);
    } else {
        frmSearchVchrWP dlg(st, req, caller);
        run(dlg);
    }
    return handed;
}

std::function<long long(int)> VoucherSearchDialog::Picker(AppState& st, QWidget* caller, const long long& lngFile1Id)
{
    // lngFile1Id is captured by reference, so each call starts from the voucher shown at that
    // moment. The window owning it, and the state, must outlive the hook.
    return [&st, caller, &lngFile1Id](int docId) {
        long long id = lngFile1Id;
        Search(st, caller, docId, id);
        return id;
    };
}

void VoucherSearchDialog::showEvent(QShowEvent* e)
{
    DocSearchDialog::showEvent(e);
    FillList();
}

void VoucherSearchDialog::FillList()
{
    clearRows();
    // Clearing the pick first means a failed read leaves nothing to hand over.
    m_pick = 0;
    QList<VoucherSearch::Row> rows;
    ErrorBox::guard(VoucherSearch::Title,
                    [&] { rows = VoucherSearch::Rows(*m_st.gcnYear, m_st.gintNewId, m_st.gintOldId, docId, m_order); });
    // A voucher of 5 March 2024 shows 05/Mar/2024 and carries 2024/03/05 in the hidden column.
    for (const VoucherSearch::Row& r : rows)
        addRow({r.text(),
                r.docDate.toString(QStringLiteral("dd/MMM/yyyy")),
                {},
                r.docDate.toString(QStringLiteral("yyyy/MM/dd"))},
               r.file1Id, r.docDate);
    finishRows();
    if (rows.isEmpty()) {
        tellEmpty(VoucherSearch::NoneText(docId));
        return;
    }
    m_pick = rows.first().file1Id;
    // The list shows the text order of the numbers; the pick stays the
    // first voucher read.
    if (m_sorted)
        lvwDoc->sortItems(0, Qt::AscendingOrder);
}

void VoucherSearchDialog::SelVchr(int index)
{
    // An index outside the list, such as -1 when no row is current, yields no item and keeps the
    // earlier pick.
    if (QTreeWidgetItem* it = lvwDoc->topLevelItem(index))
        m_pick = it->data(2, Qt::UserRole).toLongLong();
}

void VoucherSearchDialog::cmdOk_Click()
{
    picked = 0;
    // A kind missing from m_kinds, or an empty list, hands nothing over: the receiver keeps its
    // value and picked stays 0.
    if (m_kinds.contains(docId) && m_pick > 0) {
        // Opened by name, without a window to write into, the opener reads picked.
        if (m_receiver)
            *m_receiver = m_pick;
        else
            picked = m_pick;
    }
    QDialog::accept();
}

void VoucherSearchDialog::cmdCancel_Click() { QDialog::reject(); }

bool VoucherSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Key release is used because the list has by then handled the press and moved its current
    // row.
    if (watched == lvwDoc && event->type() == QEvent::KeyRelease) {
        // PageUp, PageDown, End, Home and the arrows move the pick along.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down: SelVchr(lvwDoc->indexOfTopLevelItem(lvwDoc->currentItem())); break;
        default: break;
        }
    }
    return DocSearchDialog::eventFilter(watched, event);
}
