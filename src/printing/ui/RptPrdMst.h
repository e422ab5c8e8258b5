// "Product Master Report": the print dialog of the product list and, when
// opened for accounts, of the account list. The kind of the request (1
// accounts, 2 products) is read at Ok, so the last opener decides.
#pragma once

#include "core/ui/WindowRegistry.h"
#include "printing/ui/OutputDialog.h"

class RptPrdMst : public OutputDialog {
    Q_OBJECT
public:
    // The list of the request's kind (docId).
    explicit RptPrdMst(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    // The report file and selection of a list kind and dialect; an empty
    // file for a kind other than 1 or 2.
    struct Run {
        QString file;
        QString selection;
    };
    static Run RunOf(int docId, int sqlType, int newId);
    void cmdOk_Click() override;

    // The list printed at Ok; an opener bringing the dialog back sets its own.
    int kind = 0;
};

// "Unit Master Report": every unit of the masters database.
class RptUnitMst : public OutputDialog {
    Q_OBJECT
public:
    explicit RptUnitMst(AppState& st, QWidget* parent = nullptr);
    void cmdOk_Click() override;
};

// "Account Master Report": the account list with the company's phone.
class RptActMst : public OutputDialog {
    Q_OBJECT
public:
    explicit RptActMst(AppState& st, QWidget* parent = nullptr);
    void cmdOk_Click() override;
};
