// What the detail and summary registers share: the hand-over from the
// register selection, the run while the window opens (driving the
// selection's progress bar), a note of what could not be grouped as asked,
// and the print settings.
#pragma once

#include "tax/DetailSummaryRegister.h"
#include "tax/ui/TaxListWindow.h"

class GroupRegisterWindow : public TaxListWindow {
    Q_OBJECT
public:
    DetailSummaryRegister::Params params;

    // Runs the register into the list, then writes the heading.
    void Load();
    void PopLv();

    QLabel* lblNote = nullptr;

protected:
    GroupRegisterWindow(AppState& st, QWidget* parent, const QString& name, const QString& caption);

    virtual DetailSummaryRegister::Result run(const DetailSummaryRegister::Progress& progress) = 0;
    virtual QString heading() const = 0;
};
