/*
 * Shows a voucher register for a chosen period and sends it to the screen, printer or file, with
 * one small subclass per register kind. cmdOk_Click takes one of two paths. The work-table path
 * has InfoTemp write a run, whose id in lngTempId then selects the report's rows. The day book
 * path, showDayBook, feeds rows to the report straight from a reader and can keep reading while
 * the preview is open. Both take their filters from ask() and their title from setTitleAndFile,
 * and closing the window runs the close step of m_run.
 */
#include "accounts/ui/VoucherRegisterWindow.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>
#include <optional>

using VoucherRegisters::Kind;
using WindowBuild::named;

// lngTempId is declared before m_run, so it already holds 0 when it is passed on here. The delete
// callback captures the application state, not the window.
VoucherRegisterWindow::VoucherRegisterWindow(AppState& st, QWidget* parent, Kind kind)
    : RegisterReportWindow(st, parent, VoucherRegisters::MemberOf(kind).window,
                           VoucherRegisters::MemberOf(kind).caption, {}),
      m_kind(kind), m_run(lngTempId, [&st](long long id) { VoucherRegisters::DeleteRun(*st.gcnDatWk, id); })
{
    if (kind == Kind::DayBook) {
        ChkPref = named<QCheckBox>(this, QStringLiteral("ChkPref"), QStringLiteral("Filter on Prefix"));
        TxtPref = named<QLineEdit>(this, QStringLiteral("TxtPref"));
        auto* pref = new QFormLayout;
        pref->addRow(ChkPref, TxtPref);
        body()->addLayout(pref);
        TxtPref->setEnabled(false);
        // Clearing the text on untick matters because ask() copies TxtPref whether or not the box
        // is ticked.
        connect(ChkPref, &QCheckBox::toggled, this, [this](bool on) {
            TxtPref->setEnabled(on);
            if (!on)
                TxtPref->clear();
        });
        // The day book's default period is one day.
        const QDate day = mdlDate::GetRptToDate(m_st, QDate::currentDate());
        dtpfrom->setDate(day);
        dtpto->setDate(day);
    } else {
        dtpfrom->setDate(m_st.gdtFrDate);
        dtpto->setDate(mdlDate::TodayInYear(m_st));
    }
    resize(437, 298);
}

VoucherRegisters::Ask VoucherRegisterWindow::ask() const
{
    VoucherRegisters::Ask ask;
    ask.kind = m_kind;
    ask.from = dtpfrom->date();
    ask.to = dtpto->date();
    // ChkPref and TxtPref exist only for the day book; for the other kinds the request carries no
    // filter and an empty prefix.
    ask.byPrefix = ChkPref && ChkPref->isChecked();
    ask.prefix = TxtPref ? TxtPref->text() : QString();
    return ask;
}

bool VoucherRegisterWindow::InfoTemp()
{
    const VoucherRegisters::Member& m = VoucherRegisters::MemberOf(m_kind);
    const VoucherRegisters::Ask ask = this->ask();
    VoucherRegisters::Run run;
    // A failed fill returns before lngTempId is assigned, so the member still holds the id of the
    // previous run.
    if (!ErrorBox::guardStep(m.fillLabel, [&] { run = VoucherRegisters::Fill(m_st, ask, lngTempId); }))
        return false;
    lngTempId = run.runId;
    if (lngTempId == 0) {
        Msg::show({QStringLiteral("Information"), QStringLiteral("No record found"), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        return false;
    }
    missingLines(m_kind, run.withoutLines, 0);
    return true;
}

// Tells the ids from index from onwards, one message each, so a caller with a growing list can
// skip those already told. With five ids and from = 2, the ids at 2, 3 and 4 are told.
void VoucherRegisterWindow::missingLines(Kind kind, const QList<long long>& ids, qsizetype from)
{
    for (qsizetype i = from; i < ids.size(); ++i)
        Msg::show({QStringLiteral("Information"),
                   kind == Kind::DayBook ? QStringLiteral("Missing records in File2 of ") + QString::number(ids[i])
                                         : QStringLiteral("Missing records in File2"),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

void VoucherRegisterWindow::setTitleAndFile()
{
    const VoucherRegisters::Member& m = VoucherRegisters::MemberOf(m_kind);
    setCompanyFormulas();
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    // The period follows m.title directly, as in "From  01/04/2024 to 30/04/2024".
    const QString title = m.title + QStringLiteral("From") + QStringLiteral("  ") + dtpfrom->date().toString(fmt) +
                          QStringLiteral(" to ") + dtpto->date().toString(fmt);
    Cr.setFormula(5, QStringLiteral("RptTitle= '") + title + QLatin1Char('\''));
}

void VoucherRegisterWindow::cmdOk_Click()
{
    // The day book reads its rows straight from the vouchers in the order
    // shown: the screen shows its first page while the rest is read, the
    // printer and the file take the whole run; neither writes a work table.
    if (m_kind == Kind::DayBook && (output() != Output::Screen || ReportRequest::hasPresenter())) {
        showDayBook();
        return;
    }
    // The fill comes before prepareRequest, so an empty period ends here without an output being
    // prepared.
    if (!InfoTemp())
        return;
    if (!prepareRequest())
        return;
    const VoucherRegisters::Member& m = VoucherRegisters::MemberOf(m_kind);
    // The report's table can hold other runs, so the selection limits it to the rows of this one.
    Cr.setSelectionFormula(QStringLiteral("{JVTempReg.TempId} = ") + QString::number(lngTempId));
    setTitleAndFile();
    runReport(m.report + (serverBackEnd() ? QStringLiteral("SQL.rpt") : QStringLiteral(".rpt")), {m_st.gstrDatWkDb});
}

// Builds a reader, reads a first portion, then hands the report the rows together with a callback
// that fetches more. No run id is involved, so lngTempId stays as it was.
void VoucherRegisterWindow::showDayBook()
{
    const VoucherRegisters::Member& m = VoucherRegisters::MemberOf(m_kind);
    const bool screen = output() == Output::Screen;
    // The screen's output is chosen first; the printer's and the file's once
    // the run is read, as when the run was written first.
    if (screen && !prepareRequest())
        return;
    struct Reading {
        std::optional<VoucherRegisters::DayBookReader> reader;
        qsizetype told = 0;  // vouchers without lines already told
    };
    // Shared ownership lets the reader outlive this call, since the callback that holds it is
    // moved into the running report.
    auto reading = std::make_shared<Reading>();
    AppState& st = m_st;
    const QString label = m.fillLabel;
    // Returns true while vouchers remain to be read; a closed company or a failed read ends the
    // reading. It does not capture the window, which is possible because missingLines is static.
    ReportRequest::Grow more = [reading, &st, label](qsizetype n) {
        // The company may have been closed under a preview still reading.
        if (!reading->reader || !st.gcnYear || !st.gcnMst)
            return false;
        bool remain = false;
        if (!ErrorBox::guardStep(label, [&] { remain = reading->reader->next(n); }))
            return false;
        const QList<long long>& missing = reading->reader->run().withoutLines;
        missingLines(Kind::DayBook, missing, reading->told);
        // The list of missing ids grows with each read. If the first call tells two, told becomes
        // 2 and the next call starts at index 2.
        reading->told = missing.size();
        return remain;
    };
    if (!ErrorBox::guardStep(m.fillLabel, [&] { reading->reader.emplace(m_st, ask()); }))
        return;
    // On the screen the first day with vouchers, and the preview reads on
    // until its first page is whole; elsewhere the whole period.
    const bool remain = more(screen ? 1 : std::numeric_limits<qsizetype>::max());
    const std::shared_ptr<const VoucherRegisters::Listing> rows = reading->reader->rows();
    if (rows->size() == 0) {
        if (!remain)
            Msg::show({QStringLiteral("Information"), QStringLiteral("No record found"), Msg::Icon::Information,
                       Msg::Ok, Msg::Ok});
        return;
    }
    if (!screen && !prepareRequest())
        return;
    setTitleAndFile();
    Cr.setReportFileName(QStringLiteral("\\") + m.report +
                         (serverBackEnd() ? QStringLiteral("SQL.rpt") : QStringLiteral(".rpt")));
    // With everything read, the callback is replaced by one that reports the end without going
    // back to the reader.
    if (!remain)
        more = [](qsizetype) { return false; };
    try {
        // shown is a weak pointer, so the window can observe the document but does not keep it
        // alive.
        shown = Cr.runFed(VoucherRegisters::RunFields(), rows, std::move(more), firstRows);
    } catch (const ReportError& e) {
        Msg::error(e.printingText(), QStringLiteral("Information message"));
    }
}

void VoucherRegisterWindow::closeEvent(QCloseEvent* e)
{
    // The run's close step comes before the base class handles the event.
    m_run.closeStep(m_kind == Kind::DayBook ? QStringLiteral("(Unloading) ") : QStringLiteral("(Close Click) "));
    RegisterReportWindow::closeEvent(e);
}

// The four subclasses only fix the kind; the base constructor is protected, so a window is made
// through one of them.
frmJVRegRpt::frmJVRegRpt(AppState& st, QWidget* parent) : VoucherRegisterWindow(st, parent, Kind::Journal) {}

frmDebitNoteRegRpt::frmDebitNoteRegRpt(AppState& st, QWidget* parent)
    : VoucherRegisterWindow(st, parent, Kind::DebitNote)
{
}

frmCreditNoteRegRpt::frmCreditNoteRegRpt(AppState& st, QWidget* parent)
    : VoucherRegisterWindow(st, parent, Kind::CreditNote)
{
}

frmDayBookRpt::frmDayBookRpt(AppState& st, QWidget* parent) : VoucherRegisterWindow(st, parent, Kind::DayBook) {}
