// "Report Details": the detail register, one row per document line with a total row after each
// group and a grand total, made anew by every Ok of the register selection.
#pragma once

#include "tax/ui/GroupRegisterWindow.h"

class FrmRptDetail : public GroupRegisterWindow {
    Q_OBJECT
public:
    explicit FrmRptDetail(AppState& st, QWidget* parent = nullptr);

protected:
    DetailSummaryRegister::Result run(const DetailSummaryRegister::Progress& progress) override;
    QString heading() const override;
};
