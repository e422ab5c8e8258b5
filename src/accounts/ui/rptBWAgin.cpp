#include "accounts/ui/rptBWAgin.h"

#include "accounts/BillWiseAgeing.h"
#include "accounts/BillWiseRun.h"
#include "accounts/ui/BillWiseAccountPicker.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

rptBWAgin::rptBWAgin(AppState& st, QWidget* parent)
    : BillWiseReportWindow(st, parent, QStringLiteral("rptBWAgin"), QStringLiteral("Bill Wise Aging Analysis"), false)
{
    optRec = named<QRadioButton>(this, QStringLiteral("optRec"), QStringLiteral("Receivable"));
    optPay = named<QRadioButton>(this, QStringLiteral("optPay"), QStringLiteral("P&ayable"));
    auto* side = new QButtonGroup(this);
    side->addButton(optRec);
    side->addButton(optPay);

    auto* ages = named<QGroupBox>(this, QStringLiteral("fraAge"), QStringLiteral("Ageing period days"));
    auto* grid = new QGridLayout(ages);
    txtAge1 = named<QLineEdit>(ages, QStringLiteral("txtAge1"));
    txtAge2 = named<QLineEdit>(ages, QStringLiteral("txtAge2"));
    txtAge3 = named<QLineEdit>(ages, QStringLiteral("txtAge3"));
    const QStringList numbers{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    const QStringList signs{QStringLiteral("<="), QStringLiteral("> && <="), QStringLiteral("> && <="),
                            QStringLiteral(">")};
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(new QLabel(numbers[c], ages), 0, c, Qt::AlignHCenter);
        auto* sign = new QLabel(ages);
        sign->setTextFormat(Qt::PlainText);
        sign->setText(QString(signs[c]).replace(QStringLiteral("&&"), QStringLiteral("&")));
        grid->addWidget(sign, 1, c, Qt::AlignHCenter);
    }
    grid->addWidget(txtAge1, 2, 0);
    grid->addWidget(txtAge2, 2, 1);
    grid->addWidget(txtAge3, 2, 2);

    auto* sides = new QHBoxLayout;
    sides->addWidget(optRec);
    sides->addWidget(optPay);
    sides->addStretch();
    auto* fields = new QFormLayout;
    fields->addRow(sides);
    fields->addRow(ages);
    fields->addRow(QStringLiteral("As on Date"), DTPToDt);
    layOut(fields, QSize(463, 429));
    lblRpt->setText(QStringLiteral("Label5"));

    // Load.
    ErrorBox::guardStep(QStringLiteral("(Loading) "), [&] {
        DTPToDt->setDate(LibFun01::CheckFinYearDate(st.gdtFrDate, st.gdtToDate, QDate::currentDate()));
        txtAge1->setText(QStringLiteral("30"));
        txtAge2->setText(QStringLiteral("60"));
        txtAge3->setText(QStringLiteral("90"));
        optRec->setChecked(true);
    });
    Populating();

    for (QLineEdit* box : {txtAge1, txtAge2, txtAge3})
        box->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &rptBWAgin::cmdOk_Click);
}

rptBWAgin::~rptBWAgin()
{
    if (m_runId != 0)
        deleteRun(QStringLiteral("(Unloading) "));
}

void rptBWAgin::Populating() { m_picker->Populating(); }

bool rptBWAgin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtAge1 || watched == txtAge2 || watched == txtAge3)) {
        // Only digits, "." and "/" go into a limit; keys without text pass.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty() && t[0].unicode() >= 32 && (t[0].unicode() < 46 || t[0].unicode() > 57))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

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
    int read = 0;
    pg->setValue(0);
    ErrorBox::guardStep(QStringLiteral("(ProsRpt) "), [&] {
        BillWiseAgeing::Selection s;
        s.newId = m_st.gintNewId;
        s.oldId = m_st.gintOldId;
        s.locId = m_st.gintLocId;
        s.actId = m_picker->actId();
        s.receivable = optRec->isChecked();
        s.asOn = DTPToDt->date();
        read = BillWiseAgeing::ProsRpt(*m_st.gcnYear, *m_st.gcnDatSet, *m_st.gcnDatWk, m_runId, s);
    });
    pg->setMaximum(qMax(1, read));
    pg->setValue(read > 0 ? read : 0);
    if (read == 0) {
        Msg::show({QStringLiteral("Informative message"), QStringLiteral("There is no any document pending."),
                   Msg::Icon::Information});
        return false;
    }
    return true;
}

void rptBWAgin::cmdOk_Click()
{
    if (!FormValid())
        return;
    if (!ErrorBox::guardStep(QStringLiteral("(Ok Click) "),
                             [&] { m_runId = BillWiseRun::NewRun(*m_st.gcnDatWk, m_runId); }))
        return;
    ProsRpt();

    if (!prepareRun())
        return;
    Cr.setSelectionFormula(BillWiseRun::RunSelection(m_runId));
    Cr.setFormula(9, QStringLiteral("Days1='") + BillWiseAgeing::LimitText(txtAge1->text()) + QLatin1Char('\''));
    Cr.setFormula(10, QStringLiteral("Days2='") + BillWiseAgeing::LimitText(txtAge2->text()) + QLatin1Char('\''));
    Cr.setFormula(11, QStringLiteral("Days3='") + BillWiseAgeing::LimitText(txtAge3->text()) + QLatin1Char('\''));
    Cr.setFormula(13, QStringLiteral("txtAmt1='below ") + txtAge1->text() + QLatin1Char('\''));
    Cr.setFormula(14, QStringLiteral("txtAmt2='") + txtAge1->text() + QStringLiteral(" to ") + txtAge2->text() +
                          QLatin1Char('\''));
    Cr.setFormula(15, QStringLiteral("txtAmt3='") + txtAge2->text() + QStringLiteral(" to ") + txtAge3->text() +
                          QLatin1Char('\''));
    Cr.setFormula(16, QStringLiteral("txtAmt4='above ") + txtAge3->text() + QLatin1Char('\''));
    if (m_st.gintSqlType == 1) {
        Cr.setReportFileName(QStringLiteral("\\rptBillWisAge.rpt"));
        Cr.setDataFile(0, m_st.gstrDatWkDb);
        Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    } else {
        Cr.setReportFileName(QStringLiteral("\\rptBillWisAgeSQL.rpt"));
    }
    run();
}

void rptBWAgin::deleteRun(const QString& label)
{
    if (ErrorBox::guardStep(label, [&] { BillWiseRun::DeleteRun(*m_st.gcnDatWk, m_runId); }))
        m_runId = 0;
}

void rptBWAgin::closeEvent(QCloseEvent* e)
{
    deleteRun(QStringLiteral("(Close) "));
    QWidget::closeEvent(e);
}
