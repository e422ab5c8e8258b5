// "Account Posting Definition": for a document kind and an effective date,
// the account each component of a document's amount posts to (taxes,
// discount, other amounts, patti charges). Shows, finds and saves
// definitions; nothing is deleted here.
#pragma once

#include "core/AppState.h"
#include "masters/PostingDefs.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <array>
#include <functional>

class DateField;
class frmSrchActSet;

class frmActSetPrdNo : public QWidget {
    Q_OBJECT
public:
    explicit frmActSetPrdNo(AppState& st, QWidget* parent = nullptr);

    QComboBox* cboDocId = nullptr;
    DateField* DTPDate = nullptr;
    // One account list per component, in PostingDefs::Components() order
    // (cboVAT ... cmbAdv); item 0 is "None".
    std::array<QComboBox*, PostingDefs::ComponentCount> lists{};
    QComboBox* list(PostingDefs::Component c) const { return lists[static_cast<size_t>(c)]; }
    // The definition picked in the search dialog (its id and document
    // kind), until the next Show; 0 for none.
    int heldId = 0;
    int heldDocId = 0;
    QPushButton* cmdShow = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // Runs the search dialog modally; tests drive it instead.
    std::function<void(frmSrchActSet& dlg)> runSearch;

    void FillLists();
    void ShowDefinition();
    void ClearTaxLists();
    void cmdShow_Click();
    void cmdSearch_Click();
    bool cmdSave_Click();

private:
    AppState& m_st;
};
