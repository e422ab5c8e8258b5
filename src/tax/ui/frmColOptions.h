// "Customize Coloumns": the tax registers' column choice and the rates of
// their four VAT column pairs, kept in TaxDetails of the year.
#pragma once

#include "core/AppState.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <QMap>

class frmColOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmColOptions(AppState& st, QWidget* parent = nullptr);

    // Set before Load: "Purchase" for a purchase register; 1 bill-wise
    // register (no line columns), 2 line-wise, 0 custom.
    QString strReport;
    int intDecide = 0;

    void Load();
    void cmdOk_Click();
    // The box of a TaxDetails column (nullptr for none).
    QCheckBox* box(const QString& column) const;

    QGroupBox* frameDetail = nullptr;
    QLineEdit* txtTax1 = nullptr;
    QLineEdit* txtTax2 = nullptr;
    QLineEdit* txtTax3 = nullptr;
    QLineEdit* txtTax4 = nullptr;
    QCheckBox* ChkAll = nullptr;
    QPushButton* cmdOk = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setRateCaptions(int rate);

    AppState& m_st;
    QMap<QString, QCheckBox*> m_boxes;  // by column
    bool m_loaded = false;
};
