// "Search for Voucher" with tick boxes: the party's documents of kind
// docId, dated up to SalDate, that no other document has taken yet; Ok
// gives the ticked SPIds in chosen, in list order; Cancel leaves it empty.
#pragma once

#include "masters/ui/DocSearchDialog.h"

class FrmMultiDocSrch : public DocSearchDialog {
    Q_OBJECT
public:
    FrmMultiDocSrch(AppState& st, int docId, QWidget* parent = nullptr);

    const int docId;

    long long lngPrtyId = 0;
    QDate SalDate;
    QList<long long> chosen;

    void PopList();
    // Filled and shown modally; with no document to offer only the message
    // is shown and the dialog does not open (false).
    bool execIfAny();
    void cmdOk_Click() override;
    void cmdCancel_Click() override;

protected:
    void fillOnShow() override;

private:
    bool m_filled = false;  // filled before it was shown
};
