// The choices of the inter-godown transfer report: a date range, the issuing
// and the receiving godown and the product, each all or one. "&Ok" opens a
// new list of the transfers (LvwGdnTransfer) on them.
#pragma once

#include "core/AppState.h"
#include "inventory/GdnTransferReport.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>

class DateField;
class LvwGdnTransfer;

class RptGdnTransfer : public QWidget {
    Q_OBJECT
public:
    explicit RptGdnTransfer(AppState& st, QWidget* parent = nullptr);

    void SetDefault();
    void FillLists();
    // The list's name looked up in the master: its id is what the list holds
    // (0 when empty or not found); false after the not-found message.
    bool ValidateList(QComboBox* list);
    bool ValidForm();
    // The list window it opened; null when the choices were refused.
    LvwGdnTransfer* cmdOk_Click();

    // The choices as the list reads them.
    GdnTransferReport::Choice choice() const;

    DateField* dtpFrDt = nullptr;
    DateField* dtpToDt = nullptr;
    QRadioButton* OptAll = nullptr;
    QRadioButton* optSel = nullptr;
    QComboBox* cmbFrGdn = nullptr;
    QRadioButton* OptToAll = nullptr;
    QRadioButton* OptToSel = nullptr;
    QComboBox* CmbToGdn = nullptr;
    QRadioButton* OptPrdAll = nullptr;
    QRadioButton* OptPrdSel = nullptr;
    QComboBox* cmbPrd = nullptr;
    QCheckBox* chkPrdWise = nullptr;
    QProgressBar* PrgBar = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;

    // The ids the lists' validation found.
    long long lngFrGdnId = 0;
    long long lngToGdnId = 0;
    long long lngPrdId = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    long long& idOf(QComboBox* list);
    void refuse(const QString& text, QComboBox* list);

    AppState& m_st;
    bool m_validating = false;
};
