/*
 * Reports pending or billed challans through rows that the window stores for itself. Ok reads the
 * matching challans, writes them as a run, keeps that run's id in m_run and starts the report over
 * it. Each later Ok passes the old id to Write, and the destructor drops the last run, so the id
 * must stay with the window for its whole life.
 */
#include "reports/ui/RptPendDocs.h"

#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace PC = PendingChallans;

RptPendDocs::RptPendDocs(AppState& st, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QStringLiteral("RptPendDocs"), QStringLiteral("NonPending DC Report"),
                     tableOptions("dd-MM-yyyy", true))
{
    auto* frame = WindowBuild::named<QGroupBox>(this, QStringLiteral("fraOptions"), QStringLiteral("Report options"));
    optPend = WindowBuild::named<QRadioButton>(frame, QStringLiteral("optPend"), QStringLiteral("Pending Report"));
    optNonPend =
        WindowBuild::named<QRadioButton>(frame, QStringLiteral("optNonPend"), QStringLiteral("Non Pending Report"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(optPend);
    row->addWidget(optNonPend);
    optPend->setChecked(true);
    body()->addWidget(frame);
    // Called here and not by the base class, because only now does takeArg resolve to this class's
    // version.
    takeArgs(req.args);
}

RptPendDocs::~RptPendDocs()
{
    // An exception leaving a destructor would end the program, so a database error is turned into
    // a message. The call is made even when no run was written and m_run is still 0.
    ErrorBox::guardWith([&] { PC::Drop(m_st, m_run); },
                        [](const DbError& e) { Msg::info(e.description(), QStringLiteral("Information message'")); });
}

void RptPendDocs::takeArg(const QByteArray& name, const QVariant& value)
{
    if (name == "strPendDocIds")
        strPendDocIds = value.toString();
    else if (name == "intDocType")
        intDocType = value.toInt();
    else
        RegisterWindow::takeArg(name, value);
}

void RptPendDocs::cmdOk_Click()
{
    if (!checkDates(YearCheck::DateWise))
        return;
    const PC::Mode mode = optPend->isChecked() ? PC::Mode::Pending : PC::Mode::Billed;
    const QDate from = DTPFrDt->date();
    const QDate to = DTPToDt->date();
    // A failed read or write stops the run and says so; the previous run's
    // rows stay as they were.
    const auto failed = [](const DbError& e) {
        Msg::info(e.userText(QStringLiteral("(Populating) "), DbError::Form::Plain),
                  QStringLiteral("INformation message"));
    };
    QList<PC::Row> rows;
    if (!ErrorBox::guardWith([&] { rows = PC::Read(m_st, PC::KindsOf(strPendDocIds), from, to, mode); }, failed))
        return;
    // An empty result is told but does not stop the run: the empty list is still written and the
    // report opened.
    if (rows.isEmpty())
        Msg::show({QStringLiteral("Informative message"), PC::MsgNoRecords, Msg::Icon::Information, Msg::Ok, Msg::Ok});
    // m_run changes only when Write returns, so after an error it still names the previous run for
    // the next Ok or the destructor.
    if (!ErrorBox::guardWith([&] { m_run = PC::Write(m_st, m_run, rows); }, failed))
        return;
    runJob(PC::JobFor(m_st, m_run, mode, from, to));
}
