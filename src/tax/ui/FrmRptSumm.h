// "Report Summary": the summary register, one row per document with a total row after each
// group and a grand total, made anew by every Ok of the register selection.
#pragma once

#include "tax/ui/GroupRegisterWindow.h"

class FrmRptSumm : public GroupRegisterWindow {
    Q_OBJECT
public:
    explicit FrmRptSumm(AppState& st, QWidget* parent = nullptr);

protected:
    DetailSummaryRegister::Result run(const DetailSummaryRegister::Progress& progress) override;
    QString heading() const override;
};
