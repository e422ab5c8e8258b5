// "Tally Account's Amount": every voucher of the year with its amount beside
// the sum of its lines; the ones that differ are marked.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/WidgetsFwd.h"

class FrmTallyActAmt : public ToolWindow {
    Q_OBJECT
public:
    enum Column { ColDate, ColDocNo, ColType, ColParticulars, ColFile1Amt, ColFile2Amt, ColRemark, ColTrnId, ColDiff };

    explicit FrmTallyActAmt(AppState& st, QWidget* parent = nullptr);

    void cmdShow_Click();

    QPushButton* cmdShow = nullptr;
    QPushButton* CmdOk = nullptr;
    QProgressBar* pg = nullptr;
    QTreeWidget* LVWActT = nullptr;
};
