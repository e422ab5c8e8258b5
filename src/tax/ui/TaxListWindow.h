// What the tax register list windows share beside the report list: the
// "Print Mode" frame (text or window mode) and the "Paper Mode" frame that
// only window mode enables, and Ok to close.
#pragma once

#include "printing/ui/ReportListWindow.h"
#include "tax/LineTaxRegister.h"

#include <QPointer>

#include <functional>
#include <memory>

class QGroupBox;

class TaxListWindow : public ReportListWindow {
    Q_OBJECT
public:
    void cmdPrint_Click();
    void cmdPrnSet_Click();

    QLabel* lblHd = nullptr;
    QTreeWidget* lvwsales = nullptr;
    QGroupBox* frPrMode = nullptr;
    QRadioButton* optWinMode = nullptr;
    QGroupBox* frPaperMode = nullptr;
    QRadioButton* optPortate = nullptr;
    QRadioButton* optLandscape = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdPrnSet = nullptr;  // only where addPrinterSetting made it
    // The selection that opened the register; its progress bar `Pg` shows the run.
    QPointer<QWidget> ParantForm;

protected:
    TaxListWindow(AppState& st, QWidget* parent, const QString& name);

    // "Printer &Setting": the list prints' settings, not modal.
    void addPrinterSetting();

    // A register run: its layout and rows; false when TaxDetails has no row.
    using Run = std::function<bool(LineTaxRegister::Layout&, QList<LineTaxRegister::Row>&)>;
    // Shows the run's columns and rows under the label's guard; without a
    // column choice the list stays empty and the user is told so.
    void showRun(const QString& label, const Run& run);
    // The same for a run read a page at a time: the first page shows at
    // once, the rest follows from the event loop (printing and the CSV file
    // wait for it). The walk is made under the label's guard.
    void showWalk(const QString& label, const std::function<std::shared_ptr<LineTaxRegister::Walk>()>& walk);
    // Drives the opener's progress bar `Pg`, when it has one, as lines are walked.
    static std::function<void(int, int)> progressOf(QWidget* opener);
};
