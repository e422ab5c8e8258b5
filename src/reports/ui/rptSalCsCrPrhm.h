// The wholesale sales report cash and credit, by patient or by patient and
// party, for all or one of each, to the screen, the printer or a file.
#pragma once

#include "reports/MisRegisters.h"
#include "reports/ui/RegisterWindow.h"

class rptSalCsCrPrhm : public RegisterWindow {
    Q_OBJECT
public:
    explicit rptSalCsCrPrhm(AppState& st, const OpenRequest& req = {}, QWidget* parent = nullptr);

    void cmdOk_Click() override;
    void PopCombo();
    // The window's choices as the run takes them.
    MisRegisters::CashCreditChoice choice() const;

    QRadioButton* OptPatient = nullptr;
    QRadioButton* OptParty = nullptr;
    QGroupBox* fraPatient = nullptr;
    QRadioButton* OptPntAll = nullptr;
    QRadioButton* OptPntSelected = nullptr;
    QComboBox* CmbPnt = nullptr;
    QGroupBox* fraParty = nullptr;
    QRadioButton* OptPrtAll = nullptr;
    QRadioButton* OptPrtSelected = nullptr;
    QComboBox* CmbPrt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // From inside the year, to inside it, from not after to; false after the message.
    bool checkPeriod();
    void partyMode(bool on);
};
