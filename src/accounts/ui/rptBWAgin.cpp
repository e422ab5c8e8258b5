/*
 * Gathers one account, a side, a date and three day limits, builds a run of that account's bills
 * and hands it to the ageing report. The constructor makes the controls and sets their defaults
 * before the key filter goes onto the limit boxes. cmdOk_Click is the path to the report: limits
 * and destination are checked, a run is started, ProsRpt fills it, and then the formulas are set
 * and the report runs. BillWiseAgeing checks the limits and fills the run; the account choice and
 * the report request Cr belong to the base window.
 */
#include "accounts/ui/rptBWAgin.h"

#include "accounts/BillWiseAgeing.h"
#include "core/mdlDate.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/DateField.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

rptBWAgin::rptBWAgin(AppState& st, QWidget* parent)
    : BillWiseAccountWindow(st, parent, QStringLiteral("rptBWAgin"), QStringLiteral("Bill Wise Aging Analysis"), false)
{
    m_closeLabel = QStringLiteral("(Close) ");
    optRec = named<QRadioButton>(this, QStringLiteral("optRec"), QStringLiteral("Receivable"));
    optPay = named<QRadioButton>(this, QStringLiteral("optPay"), QStringLiteral("P&ayable"));
    auto* side = new QButtonGroup(this);
    side->addButton(optRec);
    side->addButton(optPay);
    auto* sides = new QHBoxLayout;
    sides->addWidget(optRec);
    sides->addWidget(optPay);
    sides->addStretch();
    body()->addLayout(sides);

    // Four columns: number, relation and limit box; the last has no box.
    auto* ages = named<QGroupBox>(this, QStringLiteral("fraAge"), QStringLiteral("Ageing period days"));
    auto* grid = new QGridLayout(ages);
    txtAge1 = named<QLineEdit>(ages, QStringLiteral("txtAge1"));
    txtAge2 = named<QLineEdit>(ages, QStringLiteral("txtAge2"));
    txtAge3 = named<QLineEdit>(ages, QStringLiteral("txtAge3"));
    const QStringList signs{QStringLiteral("<="), QStringLiteral("> && <="), QStringLiteral("> && <="),
                            QStringLiteral(">")};
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(new QLabel(QString::number(c + 1), ages), 0, c, Qt::AlignHCenter);
        auto* sign = new QLabel(ages);
        // Plain text stops the label from testing signs such as "<=" for markup, as its default
        // automatic format would.
        sign->setTextFormat(Qt::PlainText);
        // "> && <=" is shown as "> & <="; the first and last signs hold no "&&" and pass
        // unchanged.
        sign->setText(QString(signs[c]).replace(QStringLiteral("&&"), QStringLiteral("&")));
        grid->addWidget(sign, 1, c, Qt::AlignHCenter);
    }
    grid->addWidget(txtAge1, 2, 0);
    grid->addWidget(txtAge2, 2, 1);
    grid->addWidget(txtAge3, 2, 2);
    body()->addWidget(ages);
    addAsOnDate();
    resize(463, 429);
    // This text stands only until cmdOk_Click puts the path of the report there.
    lblRpt->setText(QStringLiteral("Label5"));

    ErrorBox::guardStep(QStringLiteral("(Loading) "), [&] {
        DTPToDt->setDate(mdlDate::TodayInYear(st));
        txtAge1->setText(QStringLiteral("30"));
        txtAge2->setText(QStringLiteral("60"));
        txtAge3->setText(QStringLiteral("90"));
        optRec->setChecked(true);
    });
    Populating();
    for (QLineEdit* box : {txtAge1, txtAge2, txtAge3})
        box->installEventFilter(this);
}

bool rptBWAgin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtAge1 || watched == txtAge2 || watched == txtAge3)) {
        // Only digits, "." and "/" go into a limit; keys without text pass.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Codes 46 to 57 are ".", "/" and the digits. "-" (45) and ":" (58) are swallowed, while
        // control codes below 32, such as Backspace (8), pass so that editing keys keep working.
        if (!t.isEmpty() && t[0].unicode() >= 32 && (t[0].unicode() < 46 || t[0].unicode() > 57))
            return true;
        // A key that is let through goes straight on to the box; key presses in the limit boxes do
        // not reach the base class's filter.
        return false;
    }
    return BillWiseAccountWindow::eventFilter(watched, event);
}

// An empty text from the check means the limits are accepted. Otherwise the check's plain flag
// chooses between a box with neither title nor icon and one titled as a validation message.
bool rptBWAgin::FormValid()
{
    const BillWiseAgeing::Check c = BillWiseAgeing::FormValid(txtAge1->text(), txtAge2->text(), txtAge3->text());
    if (c.text.isEmpty())
        return true;
    if (c.plain)
        Msg::show({QString(), c.text, Msg::Icon::None});
    else
        Msg::show({QStringLiteral("Validation message"), c.text, Msg::Icon::Information});
    return false;
}

bool rptBWAgin::ProsRpt()
{
    // The choices are read once, before the fill starts, and the lambda below keeps its own copy
    // of them.
    BillWiseAgeing::Selection s;
    s.books = {m_st.gintNewId, m_st.gintOldId, m_st.gintLocId};
    s.actId = chosenId();
    s.receivable = optRec->isChecked();
    s.asOn = DTPToDt->date();
    return fillRun(QStringLiteral("(ProsRpt) "), QStringLiteral("There is no any document pending."),
                   [this, s](const BillWiseReports::Progress& p) {
                       return BillWiseAgeing::ProsRpt(*m_st.gcnYear, *m_st.gcnDatSet, s, p);
                   });
}

void rptBWAgin::cmdOk_Click()
{
    // The limits are checked first, so the destination is not looked at while they are wrong, and
    // no run is started until both pass.
    if (!FormValid() || !checkDestination())
        return;
    if (!startRun())
        return;
    // The report opens also when nothing was found, on an empty run.
    ProsRpt();
    prepareRequest();
    setAccountName();
    setOnDate();
    const QList<QPair<QString, QLineEdit*>> limits{{QStringLiteral("Days1='"), txtAge1},
                                                   {QStringLiteral("Days2='"), txtAge2},
                                                   {QStringLiteral("Days3='"), txtAge3}};
    // Slots 9 to 11 take Days1 to Days3 by way of LimitText; i = 1 puts Days2, from the second
    // box, into slot 10.
    for (int i = 0; i < limits.size(); ++i)
        Cr.setFormula(9 + i, limits[i].first + BillWiseAgeing::LimitText(limits[i].second->text()) + QLatin1Char('\''));
    // Slots 13 to 16 head the four columns with the limits as typed. With 30, 60 and 90 they read
    // "below 30", "30 to 60", "60 to 90" and "above 90".
    Cr.setFormula(13, QStringLiteral("txtAmt1='below ") + txtAge1->text() + QLatin1Char('\''));
    Cr.setFormula(14, QStringLiteral("txtAmt2='") + txtAge1->text() + QStringLiteral(" to ") + txtAge2->text() +
                          QLatin1Char('\''));
    Cr.setFormula(15, QStringLiteral("txtAmt3='") + txtAge2->text() + QStringLiteral(" to ") + txtAge3->text() +
                          QLatin1Char('\''));
    Cr.setFormula(16, QStringLiteral("txtAmt4='above ") + txtAge3->text() + QLatin1Char('\''));
    runReport(QStringLiteral("rptBillWisAge"));
    lblRpt->setText(Cr.reportPath());
}
