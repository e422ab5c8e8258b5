// The list and entry windows of the small masters (godowns, cost centres,
// areas, terms): each is its kind's row of the list and entry tables on
// MasterListWindow and MasterEntryDialog, under the names its callers use.
#pragma once

#include "masters/ui/MasterEntryDialog.h"
#include "masters/ui/MasterListWindow.h"

// The kind's rows of the list and entry tables.
MasterListWindow::Setup SmallMasterListSetup(SmallMasters::Kind kind);
MasterEntryDialog::Setup SmallMasterEntrySetup(SmallMasters::Kind kind);

// Entry of one row of the master; takes the id the list window handed over,
// empty for a new row.
template <SmallMasters::Kind K>
class SmallMasterEntry : public MasterEntryDialog {
public:
    SmallMasterEntry(AppState& st, const QString& idText, QWidget* parent = nullptr)
        : MasterEntryDialog(st, K, SmallMasterEntrySetup(K), idText, parent)
    {
    }
};

// List of the master's rows; New and Edit open the kind's entry window.
template <SmallMasters::Kind K>
class SmallMasterList : public MasterListWindow {
public:
    explicit SmallMasterList(AppState& st, QWidget* parent = nullptr)
        : MasterListWindow(st, K, SmallMasterListSetup(K), parent)
    {
    }

protected:
    QDialog* makeEntry(const QString& idText) override { return new SmallMasterEntry<K>(m_st, idText, this); }
};

// Godown master: the company's godowns, where stock is kept; entry: code and name.
using FrmGdnMst = SmallMasterList<SmallMasters::Kind::Godown>;
using FrmGdnEntry = SmallMasterEntry<SmallMasters::Kind::Godown>;
// Cost master: the cost centres that documents are booked to; entry: code and name.
using FrmCostMst = SmallMasterList<SmallMasters::Kind::CostCentre>;
using FrmCostEntry = SmallMasterEntry<SmallMasters::Kind::CostCentre>;
// Area master: the sales areas that bills name and reports group by.
using FrmAreaMst = SmallMasterList<SmallMasters::Kind::Area>;
using FrmAreaEntry = SmallMasterEntry<SmallMasters::Kind::Area>;
// Term master: the delivery and payment terms that quotations print, one list
// for the whole masters database; a term is kept exactly as typed.
using frmTermMaster = SmallMasterList<SmallMasters::Kind::Term>;
using frmTermEntry = SmallMasterEntry<SmallMasters::Kind::Term>;
