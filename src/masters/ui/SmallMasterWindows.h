// The list and entry windows of the small masters (godowns, cost centres,
// areas, terms): each is its kind's row of the list and entry tables on
// MasterListWindow and MasterEntryDialog, with the names its callers use.
#pragma once

#include "masters/ui/MasterEntryDialog.h"
#include "masters/ui/MasterListWindow.h"

// Godown master: the company's godowns, where stock is kept.
class FrmGdnMst : public MasterListWindow {
    Q_OBJECT
public:
    explicit FrmGdnMst(AppState& st, QWidget* parent = nullptr);
    QTreeWidget* lvwGdnMst = nullptr;
    QLabel* lblGdnId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};

// Cost master: the company's cost centres that documents are booked to.
class FrmCostMst : public MasterListWindow {
    Q_OBJECT
public:
    explicit FrmCostMst(AppState& st, QWidget* parent = nullptr);
    QTreeWidget* lvwCostMst = nullptr;
    QLabel* lblCostId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};

// Area master: the company's sales areas that bills name and reports group by.
class FrmAreaMst : public MasterListWindow {
    Q_OBJECT
public:
    explicit FrmAreaMst(AppState& st, QWidget* parent = nullptr);
    QTreeWidget* lvwAreaMst = nullptr;
    QLabel* lblAreaId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};

// Term master: the delivery and payment terms that quotations print, one list
// for the whole masters database.
class frmTermMaster : public MasterListWindow {
    Q_OBJECT
public:
    explicit frmTermMaster(AppState& st, QWidget* parent = nullptr);
    QTreeWidget* lvwTermMst = nullptr;
    QLabel* lblTermId = nullptr;

protected:
    QDialog* makeEntry(const QString& idText) override;
};

// The entry windows take the id the list window handed over; empty for a new row.

// Entry of one godown: its code and name.
class FrmGdnEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    FrmGdnEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);
    QLineEdit* TxtGdn = nullptr;
    QLabel* lblGdn1Id = nullptr;
};

// Entry of one cost centre: its code and name.
class FrmCostEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    FrmCostEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);
    QLineEdit* TxtCost = nullptr;
    QLabel* lblCost1Id = nullptr;
};

// Entry of one sales area: its code and name.
class FrmAreaEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    FrmAreaEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);
    QLineEdit* TxtName = nullptr;
    QLabel* lblArea1Id = nullptr;
};

// Entry of one term, kept exactly as typed.
class frmTermEntry : public MasterEntryDialog {
    Q_OBJECT
public:
    frmTermEntry(AppState& st, const QString& idText, QWidget* parent = nullptr);
    QLineEdit* txtTerm = nullptr;
    QLabel* lblTerm1Id = nullptr;
};
