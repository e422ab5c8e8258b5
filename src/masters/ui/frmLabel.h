// "Print Label": the lines of document spId, all ticked, with the number
// of labels of each (the line's quantity, which the user may change).
// "&Print" writes one work row per label and prints the chosen label sheet.
#pragma once

#include "core/AppState.h"
#include "masters/LabelPrint.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class frmLabel : public QDialog {
    Q_OBJECT
public:
    frmLabel(AppState& st, long long spId, QWidget* parent = nullptr);

    enum Col { ColQty, ColRetlCode, ColPrdName, ColBatch, ColExpiry, ColPrdId, ColSpDetId };

    QTableWidget* fgLbl = nullptr;
    QCheckBox* chkSelAll = nullptr;
    QRadioButton* optNormal = nullptr;    // 3 x 10
    QRadioButton* optNormal12 = nullptr;  // 3 x 12
    QRadioButton* optLaser = nullptr;     // 3 x 7
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadLines();
    // The ticked lines with the quantities as entered.
    QList<LabelLine> TickedLines() const;
    QString ReportFile() const;
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppState& m_st;
    long long m_spId = 0;  // the document whose lines are labelled
    QList<LabelLine> m_lines;
};
