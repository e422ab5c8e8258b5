/*
 * Lists the H1 schedule register for sales or purchases in the ShowListWindow form. "Show" leads
 * to PopLv(), which runs H1Schedule::Run() for the period and kind, keeps the run's id in m_runId,
 * sets the headings for that kind and fills the list with the rows and a total. Printing takes the
 * list as it stands, without another run. The id is handed to the next run, and closing the window
 * closes m_run, which was given the call that deletes a run.
 */
#include "reports/ui/frmH1ScheduleRpt.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/TabChain.h"
#include "sales/SalesDoc.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using WindowBuild::named;

frmH1ScheduleRpt::frmH1ScheduleRpt(AppState& st, QWidget* parent)
    : ShowListWindow(st, parent, QStringLiteral("frmH1ScheduleRpt"), QStringLiteral("H1 Schedule Report"),
                     {QStringLiteral("DtpFrDate"), QStringLiteral("DtpTDate"), QStringLiteral("lv"),
                      QStringLiteral("Pg"), QStringLiteral("CSV Report"), QStringLiteral("cmdclose"),
                      QStringLiteral("C&lose"), true}),
      m_run(m_runId, [&st](long long id) { H1Schedule::DeleteRun(st, id); })
{
    // Second names for the base's widgets, not new ones: both pointers lead to the same object.
    DtpFrDate = frDate;
    DtpTDate = toDate;
    lv = list;
    Pg = progress;
    cmdclose = closeButton;
    cboCost = WindowBuild::listField(this, QStringLiteral("cboCost"), false);
    ListDropDown::install(cboCost);
    auto* kind = WindowBuild::choiceFrame(this, QStringLiteral("fraKind"), QString(),
                                          {{OptSal, QStringLiteral("OptSal"), QStringLiteral("Sale")},
                                           {OptPur, QStringLiteral("OptPur"), QStringLiteral("Purchase")}});
    auto* cost = new QFormLayout;
    cost->addRow(QStringLiteral("Cost Center"), cboCost);
    choices()->addLayout(cost);
    choices()->addWidget(kind);
    // The choices sit between the dates and "Show" on the form, and the Tab key follows that
    // order.
    TabChain::set({DtpTDate, cboCost, OptSal, OptPur, cmdShow});
    resize(980, 590);

    DtpFrDate->setDate(m_st.gdtFrDate);
    DtpTDate->setDate(m_st.gdtToDate);
    Popcombo();
    DesignLv();
    // The cost centre is offered and not read: the register covers them all.
    LXUtil01::SelectComboText(cboCost, 1, QString());
    OptGrphMode->setChecked(true);
    OptPur->setChecked(true);
    connect(cmdShow, &QPushButton::clicked, this, &frmH1ScheduleRpt::cmdShow_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmH1ScheduleRpt::cmdPrint_Click);
}

void frmH1ScheduleRpt::Popcombo()
{
    cboCost->clear();
    // The list is already cleared, so a failed read leaves it empty while the window still opens.
    ErrorBox::guardStep(QStringLiteral("(Popcombo)"), [&] {
        for (const auto& c : SalesDoc::CostCentres(m_st))
            cboCost->addItem(c.name, c.id);
    });
}

namespace {

// The headings of the sales, or those of the purchases with the doctor's
// column hidden.
QList<LvwColumn> columnsFor(bool sale)
{
    if (sale)
        return {{QStringLiteral("Sr"), 500, 0},           {QStringLiteral("Date"), 1500, 0},
                {QStringLiteral("Doctor Name"), 3000, 0}, {QStringLiteral("Patient Name/Customer"), 3000, 0},
                {QStringLiteral("Bill No"), 1000, 1},     {QStringLiteral("Medicine"), 3000, 0},
                {QStringLiteral("Batch No"), 1100, 0},    {QStringLiteral("Qty"), 1000, 1}};
    // The empty third column of width 0 keeps both kinds at eight columns. The party stays at
    // index 3 and the quantity at index 7, so rows and the bold total fit either set.
    return {{QStringLiteral("Sr"), 500, 0},
            {QStringLiteral("Date"), 1500, 0},
            {QString(), 0, 0},
            {QStringLiteral("Party Name"), 4000, 0},
            {QStringLiteral("Bill No"), 1200, 1},
            {QStringLiteral("Medicine"), 4200, 0},
            {QStringLiteral("Batch No"), 1500, 0},
            {QStringLiteral("Qty"), 1200, 1}};
}

}  // namespace

void frmH1ScheduleRpt::DesignLv() { setColumns(columnsFor(true)); }

void frmH1ScheduleRpt::cmdShow_Click()
{
    m_rowsShown = false;
    PopLv();
}

void frmH1ScheduleRpt::PopLv()
{
    // Read once, so that the run and the headings go by the same kind.
    const bool sale = OptSal->isChecked();
    H1Schedule::Result r;
    // When the run throws a DbError, r keeps its empty rows: the list is emptied and the message
    // from the handler is the only one shown.
    const bool read = ErrorBox::guardWith(
        [&] {
            r = H1Schedule::Run(m_st, DtpFrDate->date(), DtpTDate->date(),
                                sale ? H1Schedule::Kind::Sale : H1Schedule::Kind::Purchase, m_runId);
        },
        [](const DbError& e) {
            Msg::info(e.userText(QStringLiteral("(PopLv)"), DbError::Form::Reversed),
                      QStringLiteral("Information Message"));
        });
    // After a failed run m_runId keeps the earlier id, rather than the one of an empty result.
    if (read)
        m_runId = r.runId;
    m_rowsShown = !r.rows.isEmpty();
    // The headings follow the kind listed, as the print takes them.
    setColumns(columnsFor(sale));
    // A copy, so the total row is added to what is shown and not to the result. Without rows there
    // is no total either.
    QList<QStringList> rows = r.rows;
    if (m_rowsShown)
        rows << H1Schedule::TotalRow(r.total);
    // Twelve rows and the total make 13, so boldRow is 12. Bold from column 6 covers the last two
    // cells, the batch and the quantity.
    showRows(rows, m_rowsShown ? int(rows.size()) - 1 : -1, 6);
    // "No Record.." is kept for a run that succeeded and found nothing.
    if (read && !m_rowsShown)
        Msg::show({QStringLiteral("Information Message"), QStringLiteral("No Record.."), Msg::Icon::Information,
                   Msg::Ok, Msg::Ok});
}

QString frmH1ScheduleRpt::heading() const
{
    return QStringLiteral("H1 Schedule Report from ") + DtpFrDate->date().toString(QStringLiteral("dd-MMM-yyyy")) +
           QStringLiteral(" to ") + DtpTDate->date().toString(QStringLiteral("dd-MMM-yyyy"));
}

void frmH1ScheduleRpt::cmdPrint_Click() { printList(heading(), QStringLiteral("(cmdPrint Click)")); }

void frmH1ScheduleRpt::closeEvent(QCloseEvent* e)
{
    // The run is closed before the base handles the event.
    m_run.closeQuietly();
    ShowListWindow::closeEvent(e);
}
