/*
 * Builds the day book of one date as a run in the work database and prints it. cmdOk_Click puts
 * the date through the financial year check, has PopTempTbl build the run and fills in the report
 * request. lngDBId ties the steps together: Fill takes the former id and returns the one to use,
 * and the report selects its rows by it. Closing the window runs the closing step of m_run, which
 * was given the deletion of a run.
 */
#include "accounts/ui/rptDayBook.h"

#include "accounts/TraditionalDayBook.h"
#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/WindowBuild.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

RegisterReportWindow::Captions captions()
{
    RegisterReportWindow::Captions c;
    c.outPut();
    c.close = QStringLiteral("&Cancel");
    c.fromName = QStringLiteral("dtpDate");
    c.fromLabel = QStringLiteral("Date :");
    c.period = false;
    return c;
}

}  // namespace

// lngDBId is declared before m_run and so already holds 0 when m_run is built with it. The deleter
// keeps a reference to st, which must outlive the window.
rptDayBook::rptDayBook(AppState& st, QWidget* parent)
    : RegisterReportWindow(st, parent, QStringLiteral("rptDayBook"), QStringLiteral("Day Book"), captions()),
      m_run(lngDBId, [&st](long long id) { TraditionalDayBook::DeleteRun(*st.gcnDatWk, id); })
{
    // This is a second name for the base window's from field, not a second field.
    dtpDate = dtpfrom;
    cmdClose->setObjectName(QStringLiteral("cmdCancel"));
    PrgBar1 = named<QProgressBar>(this, QStringLiteral("PrgBar1"));
    PicPrg = named<QLabel>(this, QStringLiteral("PicPrg"));
    body()->addWidget(PicPrg);
    body()->addWidget(PrgBar1);
    PrgBar1->hide();
    PicPrg->hide();
    LXUtil01::SetDefaultDates(m_st, this);
    resize(397, 203);
}

bool rptDayBook::PopTempTbl()
{
    PrgBar1->show();
    PicPrg->show();
    const bool built = ErrorBox::guardStep(QStringLiteral("(PopTempTbl) "), [&] {
        // lngDBId changes only once Fill has returned; after an error it keeps its former value.
        lngDBId = TraditionalDayBook::Fill(m_st, dtpDate->date(), lngDBId, [this](int stage, int done, int total) {
            PicPrg->setText(QStringLiteral(" Stage %1 of 3 ...").arg(stage));
            // The maximum is set before the value, because a progress bar ignores a value outside
            // its range.
            PrgBar1->setMaximum(total);
            PrgBar1->setValue(done);
        });
    });
    PrgBar1->hide();
    PicPrg->hide();
    return built;
}

void rptDayBook::cmdOk_Click()
{
    // The checked date is written back into the field, so the fill and the DateRange formula use
    // the same one.
    dtpDate->setDate(LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, dtpDate->date()));
    if (!PopTempTbl())
        return;
    if (!prepareRequest())
        return;
    Cr.setSelectionFormula(QStringLiteral("{DayBook.DBId} = ") + QString::number(lngDBId));
    const QList<QPair<const char*, QString>> values{
        {"CompName= '", m_st.gstrCompName},
        {"CompAdd1= '", m_st.gstrCompAdd1},
        {"CompAdd2= '", m_st.gstrCompAdd2},
        {"CompCity= '", m_st.gstrCompCity},
        {"CompPin= '", m_st.gstrCompPin},
        {"CompPhone1= '", m_st.gstrCompPhone},
        {"DateRange = '", dtpDate->date().toString(QStringLiteral("dd-MM-yyyy"))}};
    // Slots count from 1, so the company name goes into slot 1 and the date into slot 7. Each
    // prefix opens the quote that is closed here.
    for (int i = 0; i < values.size(); ++i)
        Cr.setFormula(i + 1, QString::fromLatin1(values[i].first) + values[i].second + QLatin1Char('\''));
    runReport(serverBackEnd() ? QStringLiteral("RptDayBook2SQL.rpt") : QStringLiteral("RptDayBook2.rpt"),
              {m_st.gstrDatWkDb, m_st.gstrMstDb});
}

void rptDayBook::closeEvent(QCloseEvent* e)
{
    m_run.closeStep(QStringLiteral("(Unloading) "));
    RegisterReportWindow::closeEvent(e);
}
