/*
 * Collects the ticked voucher kinds and a date range, and passes them to TallyExport, which writes
 * the file into folder. A click leads to ExportData, which checks and confirms, then to
 * Export_Ledgers, which does the run and shows its progress and errors. Only after a successful
 * run does control return to ExportData for the activity log, which also takes the notes the run
 * left in m_notes.
 */
#include "exchange/ui/frmExport.h"

#include "core/MdlActivityLog.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

using WindowBuild::named;

frmExport::frmExport(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmExport"), QStringLiteral("Export Data")), folder(st.dataFolder)
{
    auto* frame = named<QGroupBox>(this, QStringLiteral("Frame1"), QStringLiteral("Tally XML format"));
    // checkGrid fills in the six pointers, which choice() then reads without a null check, so a
    // new box needs an entry here as well as in choice().
    WindowBuild::checkGrid(new QGridLayout(frame), frame,
                           {{chkMasters, QStringLiteral("chkMasters"), QStringLiteral("1. Masters")},
                            {chkPOS, QStringLiteral("chkPOS"), QStringLiteral("2. Sales Bill Retail")},
                            {chkWS, QStringLiteral("chkWS"), QStringLiteral("3. Sales Bill Wholesale")},
                            {chkPur, QStringLiteral("chkPur"), QStringLiteral("4. Purchase")},
                            {chkRct, QStringLiteral("chkRct"), QStringLiteral("5. Receipt Vouchers")},
                            {chkPay, QStringLiteral("chkPay"), QStringLiteral("6. Payment Vouchers")}},
                           1);
    root->addWidget(frame);

    dtpFrDt = WindowBuild::dateField(this, QStringLiteral("dtpFrDt"));
    // The range starts out as the period held in the application state, and the user can change it
    // from there.
    dtpFrDt->setDate(st.gdtFrDate);
    dtpTodt = WindowBuild::dateField(this, QStringLiteral("dtpTodt"));
    dtpTodt->setDate(st.gdtToDate);
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From Date"), dtpFrDt);
    dates->addRow(QStringLiteral("To Date"), dtpTodt);
    root->addLayout(dates);

    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    pg1 = named<QProgressBar>(this, QStringLiteral("pg1"));
    Label1 = named<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Status"));
    lblFile = named<QLabel>(this, QStringLiteral("lblFile"),
                            QDir::toNativeSeparators(QDir(folder).filePath(TallyExport::FileName)));
    for (QWidget* w : std::initializer_list<QWidget*>{pg, pg1, Label1, lblFile})
        root->addWidget(w);

    cmdExport = WindowBuild::button(this, QStringLiteral(">>  &Export"), QStringLiteral("cmdExport"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));
    addCommands({cmdExport, cmdClose});
    connect(cmdExport, &QPushButton::clicked, this, &frmExport::ExportData);
    resize(548, 421);
}

// Reads the widgets afresh at each call. ExportData calls it to test for a selection and
// Export_Ledgers calls it again for the run, so nothing has to be kept in step with the boxes.
TallyExport::Choice frmExport::choice() const
{
    return {.masters = chkMasters->isChecked(),
            .retailSales = chkPOS->isChecked(),
            .wholesaleSales = chkWS->isChecked(),
            .purchases = chkPur->isChecked(),
            .receipts = chkRct->isChecked(),
            .payments = chkPay->isChecked(),
            .from = dtpFrDt->date(),
            .to = dtpTodt->date()};
}

void frmExport::ExportData()
{
    if (!choice().any()) {
        Msg::info(QStringLiteral("Please select check boxes for export."));
        return;
    }
    if (Msg::show({QStringLiteral("Confirmation question"),
                   QStringLiteral("This will export all Transaction Entries. Do you want to proceed?"),
                   Msg::Icon::Question, Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
        return;
    // A failed run has shown its own message by now and leaves no entry in the activity log.
    if (!Export_Ledgers())
        return;
    MdlActivityLog::SaveActivityLog(m_st, QString(),
                                    QStringLiteral("Exported Sales POS and Sales Wholesle to Tally XML format."),
                                    QString(), 0, QString(), QDate::currentDate(), 0, 0);
    // One log entry for each note. as_const keeps the loop from detaching the shared Qt list,
    // which would copy it.
    for (const QString& note : std::as_const(m_notes))
        MdlActivityLog::SaveActivityLog(m_st, QString(), note, QString(), 0, QString(), QDate::currentDate(), 0, 0);
}

// Returns true only when the file was written without an error; the window closes in that case
// alone and otherwise stays open with its choices intact.
bool frmExport::Export_Ledgers()
{
    TallyExport::Progress p;
    p.status = [this](const QString& text) {
        Label1->setText(text);
        // setText only schedules a redraw, which would wait until the run gives control back to
        // the event loop; repaint draws the text at once.
        Label1->repaint();
    };
    p.start = [this](int rows) {
        // The range comes before the value so that the reset falls within it. With 0 rows the
        // range is 0 to 0, which Qt shows as a busy bar.
        pg->setRange(0, rows);
        pg->setValue(0);
    };
    p.step = [this] { pg->setValue(pg->value() + 1); };
    // The second bar starts again from 0 at each innerStart, while the first keeps its place.
    p.innerStart = [this](int rows) {
        pg1->setRange(0, rows);
        pg1->setValue(0);
    };
    p.innerStep = [this] { pg1->setValue(pg1->value() + 1); };
    bool written = false;
    // Cleared before the run, so a failed one cannot leave the notes of an earlier one behind.
    m_notes.clear();
    // Errors take two routes: guard answers false for those it handles, and a runtime_error that
    // passes through it is caught here and shown with its own text.
    try {
        written = ErrorBox::guard(QStringLiteral("Export_Ledgers"),
                                  [&] { m_notes = TallyExport::Run(m_st, choice(), folder, p); });
    } catch (const std::runtime_error& e) {
        Msg::info(QString::fromStdString(e.what()));
        return false;
    }
    if (!written)
        return false;
    Msg::info(QStringLiteral("Completed exporting to Tally XML Format."));
    // The caller still uses m_st and m_notes after this. That works because close() does not
    // destroy the object on the spot: even with delete-on-close set, Qt defers the deletion to the
    // event loop.
    close();
    return true;
}
