// The batch details window: the purchase and sale terms of one purchase
// line's batch, kept in the line's work row of TempBatchDetail (this
// workstation's, this document's) and handed back to the line that opened it.
#pragma once

#include "core/AppState.h"
#include "purchase/BatchDetail.h"

#include <QDialog>
#include <array>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmBatchdetal : public QDialog {
    Q_OBJECT
public:
    explicit FrmBatchdetal(AppState& st, QWidget* parent = nullptr);

    // --- what the opener sets before load()
    QString StrBatchNo10;  // "New" for a new batch, else the line's row is shown
    QString StrBatch;
    QString strPrdName10;
    QString StrPrdCode10;
    long long LngPrdIdBat = 0;
    int intTempId = 0;       // the document being entered (BatchDetail::NextDocKey)
    int intRow = 0;          // the line's row in the grid
    long long LngDocId = 0;  // the kind of the movement DispPrdEntDet shows
    // The opener's line: its tax type (0 none), tax rate and tax value,
    // shown with a stored movement.
    int lineTaxId = 0;
    QString lineTaxRate, lineTaxVal;
    // The terms handed to the line once they are stored.
    std::function<void(const BatchDetail::Terms&)> transfer;
    // --- results
    QString strunit2, strunit3;
    long long LngUnitId2 = 0, LngUnitId3 = 0;

    void load();
    // Shows the line's stored row; Update replaces Save.
    void DispText();
    // Every box read-only.
    void disbleCtrl();
    // The terms stored with the batch's movement of kind LngDocId, only to
    // be closed; read-only when the movement is a retail invoice's.
    void DispPrdEntDet(long long prdEntId);
    // Leaving the batch number: the terms of the batch's first stored
    // movement, when it has one (the tax rate and value stay).
    void txtBNo_Validate();
    BatchDetail::Terms terms() const;
    void setTerms(const BatchDetail::Terms& t);

    // Save, Update and Close: the row written, then the hand-over; a row
    // that cannot be written (no expiry, a failed write) keeps the window open.
    bool cmdSave_Click();
    bool cmdUpdate_Click() { return store(QStringLiteral("Cmdupdate")); }
    bool cmdClose_Click() { return store(QStringLiteral("Close btn ")); }

    // --- controls
    QLineEdit *txtItCode, *txtItName, *txtBNo, *txtExpDate, *txtMRP;
    QLineEdit *txtQtyPur, *txtQtyFreePur;
    std::array<QLineEdit*, 3> txtRatePur{};
    QLineEdit *txtSchemeDiscAmt, *txtSchemeDiscRate1, *txtSchemeDiscRate2, *txtCDDisc;
    QComboBox* cmbTaxType;
    QLineEdit *txtTaxRate, *txtTaxVal, *txtNetWCD, *txtLRate;
    QLineEdit* txtRMargine;
    std::array<QLineEdit*, 3> txtRateSal{};
    QLineEdit *txtSchemeQtySal, *txtSchemeFreeSal, *txtSchemeDisc1Sal, *txtSchemeDisc2Sal;
    QLineEdit* txtWMargine;
    std::array<QLineEdit*, 3> txtRateSalWS{};
    QLineEdit *txtSchemeQtySalWS, *txtSchemeFreeWS, *txtScheme1DiscWS, *txtScheme2DiscWS;
    std::array<QLabel*, 3> lblRatePur{}, lblRateSal{}, lblRateSalWS{};
    QPushButton *cmdSave, *cmdUpdate, *cmdClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void SetUnitCaptions();
    void leave(QLineEdit* box);
    void showMovement(const BatchDetail::Movement& m);
    bool store(const QString& label);
    AppState& m_st;
    BatchDetail::Product m_product;
    BatchDetail::Work m_work;
    QList<QLineEdit*> m_numbers;
    // The boxes that show one text field of the terms each (the unit rates aside).
    QList<std::pair<QLineEdit*, QString BatchDetail::Terms::*>> m_fields;
};
