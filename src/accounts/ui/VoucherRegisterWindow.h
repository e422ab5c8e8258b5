// The register windows of one design: the journal voucher, debit note and
// credit note registers and the day book. Ok fills a run of JVTempReg and
// hands it to the member's report file; Close deletes the run.
#pragma once

#include "accounts/VoucherRegisters.h"
#include "accounts/ui/RegisterReportWindow.h"
#include "core/ui/WorkRun.h"

#include <memory>

class QCheckBox;

class VoucherRegisterWindow : public RegisterReportWindow {
    Q_OBJECT
public:
    void cmdOk_Click() override;
    // The fill; false when no report is to run.
    bool InfoTemp();

    long long lngTempId = 0;  // the last run; 0 when it wrote no rows
    // The day book on the screen: how many rows are read at once after its
    // first day, before the preview shows and then from the event loop
    // (tests set a small number), and the document shown, still growing
    // while it is read.
    qsizetype firstRows = 500;
    std::weak_ptr<const ReportDocument> shown;
    QCheckBox* ChkPref = nullptr;  // the day book's prefix filter
    QLineEdit* TxtPref = nullptr;

protected:
    VoucherRegisterWindow(AppState& st, QWidget* parent, VoucherRegisters::Kind kind);
    void closeEvent(QCloseEvent* e) override;

private:
    VoucherRegisters::Ask ask() const;
    void showDayBook();
    void setTitleAndFile();
    static void missingLines(VoucherRegisters::Kind kind, const QList<long long>& ids, qsizetype from);
    VoucherRegisters::Kind m_kind;
    WorkRun m_run;
};

class frmJVRegRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmJVRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmDebitNoteRegRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmDebitNoteRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmCreditNoteRegRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmCreditNoteRegRpt(AppState& st, QWidget* parent = nullptr);
};

class frmDayBookRpt : public VoucherRegisterWindow {
    Q_OBJECT
public:
    explicit frmDayBookRpt(AppState& st, QWidget* parent = nullptr);
};
