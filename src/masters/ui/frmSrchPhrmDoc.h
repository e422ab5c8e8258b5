// "Search for Voucher" of the batch documents: the documents of kind
// docId between two dates, or all with "&Show All"; Ok gives the chosen
// SPId in picked, Cancel 0.
#pragma once

#include "masters/ui/DocSearchDialog.h"

class DateField;

class frmSrchPhrmDoc : public DocSearchDialog {
    Q_OBJECT
public:
    frmSrchPhrmDoc(AppState& st, int docId, QWidget* parent = nullptr);

    const int docId;

    DateField* DTPFrDt = nullptr;
    DateField* DTPToDt = nullptr;
    QPushButton* cmdShowAll = nullptr;

    // Lists the documents between the dates, or all of them; tells when there are none.
    void PopList(bool all, bool tell);

protected:
    void fillOnShow() override;
};
