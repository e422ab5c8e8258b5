// "Search for Voucher" with tick boxes: the party's documents of kind
// gintDocId, dated up to SalDate, that no other document has taken yet; Ok
// hands the ticked SPIds back in glngSelDocIds (from element 1 on).
#pragma once

#include "masters/ui/DocSearchDialog.h"

class FrmMultiDocSrch : public DocSearchDialog {
    Q_OBJECT
public:
    explicit FrmMultiDocSrch(AppState& st, QWidget* parent = nullptr);

    long long lngPrtyId = 0;
    QDate SalDate;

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
