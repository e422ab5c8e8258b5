/*
 * Builds the window that carries closing stock into the following year's opening stock, and starts
 * the run. cmdUpdate_Click first finds out which two years take part, then runs the update under
 * YearRun::guard with progress shown in the labels and the bar. UpdatePrdEntEntry is a separate
 * run that shares m_run and the bar, so the two cannot overlap.
 */
#include "admin/ui/frmStkNxtYr.h"

#include "admin/YearEnd.h"
#include "admin/ui/YearRun.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

frmStkNxtYr::frmStkNxtYr(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmStkNxtYr"));
    setWindowTitle(QStringLiteral("Transfer Stock Next Year"));
    auto* lay = new QVBoxLayout(this);
    lblUpBal = named<QLabel>(this, QStringLiteral("lblUpBal"), QStringLiteral("Update Stock Balance Next Year"));
    lay->addWidget(lblUpBal);
    lay->addWidget(YearRun::rateFrame(this, OptVal));
    lblPrd = named<QLabel>(this, QStringLiteral("lblPrd"));
    lblPrd1 = named<QLabel>(this, QStringLiteral("lblPrd1"));
    lblMessage = named<QLabel>(this, QStringLiteral("lblMessage"));
    lblMessage->hide();
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar"));
    PrgBar->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPrd, lblPrd1, lblMessage, PrgBar})
        lay->addWidget(w);
    cmdUpdate = WindowBuild::button(this, QStringLiteral("&Update"), QStringLiteral("cmdUpdate"));
    cmdClose = YearRun::closeRow(this, lay, {cmdUpdate}, m_run);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
}

bool frmStkNxtYr::cmdUpdate_Click()
{
    if (m_run.running)
        return false;
    // From the open year into its next, or, run in the next year itself,
    // from the year before into the open one.
    YearEnd::NextYear ny, previous;
    YearEnd::Found next = YearEnd::Found::NotGenerated, before = YearEnd::Found::NotGenerated;
    if (!ErrorBox::guard(QStringLiteral("ValidYear"), [&] {
            next = YearEnd::FindNextYear(m_st, ny);
            // The year before is looked up only when no next year has been generated. Any other
            // failure of the first look-up is reported as it is.
            if (next == YearEnd::Found::NotGenerated)
                before = YearEnd::FindPreviousYear(m_st, previous);
        }))
        return false;
    // A next year that is found always wins. NotGenerated with a year before gives the run into
    // the open year; NotGenerated without one shows the message for the missing next year.
    const bool intoOpenYear = next == YearEnd::Found::NotGenerated && before == YearEnd::Found::Ok;
    if (next != YearEnd::Found::Ok && !intoOpenYear) {
        YearEnd::ShowNotFound(next, ny.dbName);
        return false;
    }
    lblMessage->setText(QStringLiteral("Updating Product Stock ..."));
    lblMessage->show();
    bool ok = false;
    {
        const YearRun::Running running(m_run, cmdUpdate, PrgBar);
        YearEnd::Progress p =
            YearRun::progress(PrgBar, m_run.cancel, [this](const QString& s) { lblPrd1->setText(s); });
        // Wraps the bar's callback to show the product count as well. The old callback is moved
        // into the lambda before p.advance is replaced, so the lambda does not call itself. Its
        // result must be passed back, as it is the bar's answer to the run.
        p.advance = [this, bar = std::move(p.advance)](int value, int maximum) {
            lblPrd->setText(QStringLiteral("Tota products to carry are %1").arg(maximum));
            return bar(value, maximum);
        };
        ok = YearRun::guard(QStringLiteral("Updating"), [&] {
            if (intoOpenYear)
                YearEnd::UpdateBatchStockFrom(m_st, previous, YearRun::rateBy(OptVal), p);
            else
                YearEnd::UpdateBatchStock(m_st, ny, YearRun::rateBy(OptVal), p);
        });
    }
    if (!ok) {
        lblMessage->clear();
        return false;
    }
    lblMessage->setText(QStringLiteral("Product Stock Updated"));
    Msg::show({QStringLiteral("Information message"), QStringLiteral("Completed process"), Msg::Icon::Information});
    return true;
}

bool frmStkNxtYr::UpdatePrdEntEntry()
{
    if (m_run.running)
        return false;
    // There is no start button to switch off, hence the nullptr. The result of guard is worked out
    // before running is destroyed, so the run stays marked to its end.
    const YearRun::Running running(m_run, nullptr, PrgBar);
    return YearRun::guard(QStringLiteral("Updating Entries"),
                          [&] { YearEnd::RebuildBatchRows(m_st, YearRun::progress(PrgBar, m_run.cancel, {})); });
}
