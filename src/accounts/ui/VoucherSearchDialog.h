// What the two voucher search dialogs share: the list of the kind's vouchers,
// the pick (the first voucher read until the user moves in the list), its
// hand-over into the calling window's voucher id (or picked) on Ok or Enter,
// and the one call a voucher window's Search command makes.
#pragma once

#include "accounts/VoucherSearch.h"
#include "masters/ui/DocSearchDialog.h"

#include <QList>
#include <functional>

struct OpenRequest;

class VoucherSearchDialog : public DocSearchDialog {
    Q_OBJECT
public:
    // The Search command of a voucher window: shows the kind's dialog
    // modally and leaves in lngFile1Id the voucher to show (unchanged on
    // Cancel). True when a pick was handed over.
    static bool Search(AppState& st, QWidget* caller, int docId, long long& lngFile1Id);
    // The same as a voucher window's search hook over the kind it is given:
    // the voucher to show afterwards (the one shown, lngFile1Id, when
    // nothing was picked).
    static std::function<long long(int docId)> Picker(AppState& st, QWidget* caller, const long long& lngFile1Id);

    const int docId;  // the kind listed

    // The voucher Ok hands over; 0 while the list is empty.
    long long pick() const { return m_pick; }
    // Where Ok writes the pick: the calling window's voucher id; without
    // one (the dialog opened by its name) Ok gives it in picked.
    void setReceiver(long long* lngFile1Id) { m_receiver = lngFile1Id; }

    // The voucher of the list row at that index becomes the pick.
    void SelVchr(int index);
    void cmdOk_Click() override;
    void cmdCancel_Click() override;

protected:
    VoucherSearchDialog(AppState& st, int docId, QWidget* parent, const QString& name, VoucherSearch::Order order,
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
