// What the two voucher search dialogs share: the list of the kind's vouchers,
// the pick (the first voucher read until the user moves in the list), its
// hand-over into the calling window's voucher id on Ok or Enter, and the
// one call a voucher window's Search command makes.
#pragma once

#include "accounts/VoucherSearch.h"
#include "masters/ui/DocSearchDialog.h"

#include <QList>
#include <functional>

class VoucherSearchDialog : public DocSearchDialog {
    Q_OBJECT
public:
    // The Search command of a voucher window: sets gintDocId to the kind,
    // shows the kind's dialog modally and leaves in lngFile1Id the voucher to
    // show (unchanged on Cancel). True when a pick was handed over.
    static bool Search(AppState& st, QWidget* caller, int docId, long long& lngFile1Id);
    // The same as a voucher window's search hook: the voucher to show
    // afterwards (the one shown, lngFile1Id, when nothing was picked).
    static std::function<long long()> Picker(AppState& st, QWidget* caller, int docId, const long long& lngFile1Id);

    // The voucher Ok hands over; 0 while the list is empty.
    long long pick() const { return m_pick; }
    // Where Ok writes the pick: the calling window's voucher id; without
    // one (the dialog opened by its name) Ok writes glngSrchDocId.
    void setReceiver(long long* lngFile1Id) { m_receiver = lngFile1Id; }

    // The voucher of the list row at that index becomes the pick.
    void SelVchr(int index);
    void cmdOk_Click() override;
    void cmdCancel_Click() override;

protected:
    VoucherSearchDialog(AppState& st, QWidget* parent, const QString& name, VoucherSearch::Order order,
                        QList<int> kinds, bool sorted);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();

    VoucherSearch::Order m_order;
    QList<int> m_kinds;  // the kinds whose windows this dialog hands back to
    bool m_sorted;
    long long m_pick = 0;
    long long* m_receiver = nullptr;
};
