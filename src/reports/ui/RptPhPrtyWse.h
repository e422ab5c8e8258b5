// The register of one document kind party by party: bill-wise, total or
// detail layout, for all parties or one, an account group and, in the detail
// layout, a product main group and sub group.
#pragma once

#include "reports/SalesRegisters.h"
#include "reports/ui/RegisterWindow.h"

class QCheckBox;

class RptPhPrtyWse : public RegisterWindow {
    Q_OBJECT
public:
    explicit RptPhPrtyWse(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    // The checks before a run; false after the message.
    bool FormValid();
    // The window's choices as the run takes them.
    SalesRegisters::PartyChoice choice() const;

    QRadioButton* OptSummary = nullptr;
    QRadioButton* optSumTot = nullptr;
    QRadioButton* OpDetail = nullptr;
    QCheckBox* chkActGrp = nullptr;
    QComboBox* cmbActGrp = nullptr;
    QCheckBox* chkSelPrdMn = nullptr;
    QComboBox* cmbPrdMn = nullptr;
    QCheckBox* chkSelPrdSub = nullptr;
    QComboBox* cmbPrdSubGrp = nullptr;

private:
    void layoutChosen(bool detail);
    void PopComboPrdSub(long long mainGroupId);
    static void fill(QComboBox* box, const RegisterLists::Items& items);
    // The chosen entry's id; -1 when none or the empty first entry is chosen.
    static long long chosenId(const QComboBox* box);
};
