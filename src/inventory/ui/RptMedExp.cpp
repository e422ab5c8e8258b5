#include "inventory/ui/RptMedExp.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using WindowBuild::named;

RptMedExp::RptMedExp(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptMedExp"), QStringLiteral("Medicine Expiry Report"),
                       ExpiryAgeing::Table())
{
    auto* root = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    OptExpry = named<QRadioButton>(this, QStringLiteral("OptExpry"), QStringLiteral("Expir&y Report"));
    OptExpd = named<QRadioButton>(this, QStringLiteral("OptExpd"), QStringLiteral("Expire&d Report"));
    kinds->addWidget(OptExpry);
    kinds->addWidget(OptExpd);
    root->addLayout(kinds);

    auto* grid = new QGridLayout;
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label6"),
                                  QStringLiteral("<--------------------------------------Ageing period "
                                                 "monthss-------------------------------->")),
                    0, 0, 1, 4);
    // Digits only: the limits are whole numbers of months.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(named<QLabel>(this, QStringLiteral("Label%1").arg(11 + i), QString::number(i + 1)), 1, i);
        LblCnd << named<QLabel>(this, QStringLiteral("LblCnd%1").arg(i + 1));
        grid->addWidget(LblCnd.constLast(), 2, i);
    }
    txtAge1 = named<QLineEdit>(this, QStringLiteral("txtAge1"));
    txtAge2 = named<QLineEdit>(this, QStringLiteral("txtAge2"));
    txtAge3 = named<QLineEdit>(this, QStringLiteral("txtAge3"));
    int col = 0;
    for (QLineEdit* t : {txtAge1, txtAge2, txtAge3}) {
        t->setValidator(digits);
        grid->addWidget(t, 3, col++);
    }
    root->addLayout(grid);

    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
    DTPDate->setDisplayFormat(QStringLiteral("MMM/yyyy"));
    DTPDate->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("As on Date :"), DTPDate);
    root->addLayout(dateRow);

    addFileDestination(root, false);
    PrgBar->setObjectName(QStringLiteral("PgBar1"));
    addCloseButtons(root, QStringLiteral("&Close"), [this] { cmdOk_Click(); });
    connect(OptExpry, &QRadioButton::toggled, this, [this] { SetCondLabels(); });
    OptExpry->setChecked(true);
    SetCondLabels();
    resize(435, 308);
}

void RptMedExp::SetCondLabels()
{
    const QStringList expiring{QStringLiteral("<="), QStringLiteral("> && <="), QStringLiteral("> && <="),
                               QStringLiteral(">")};
    const QStringList expired{QStringLiteral(">="), QStringLiteral("< && >="), QStringLiteral("< && >="),
                              QStringLiteral("<")};
    const QStringList& c = OptExpd->isChecked() ? expired : expiring;
    for (int i = 0; i < 4; ++i)
        LblCnd.at(i)->setText(c.at(i));
}

bool RptMedExp::CheckAgeingMonths()
{
    const auto [text, box] =
        ExpiryAgeing::CheckAgeingMonths(txtAge1->text().toInt(), txtAge2->text().toInt(), txtAge3->text().toInt());
    if (text.isEmpty())
        return true;
    Msg::show({QStringLiteral("Message"), text, Msg::Icon::Information});
    (box == 1 ? txtAge1 : box == 2 ? txtAge2 : txtAge3)->setFocus();
    return false;
}

ExpiryAgeing::Choice RptMedExp::choice() const
{
    return {.date = DTPDate->date(),
            .kind = OptExpd->isChecked() ? ExpiryAgeing::Kind::Expired : ExpiryAgeing::Kind::Expiring,
            .a1 = txtAge1->text().toInt(),
            .a2 = txtAge2->text().toInt(),
            .a3 = txtAge3->text().toInt()};
}

bool RptMedExp::PopulateAgeing()
{
    return populateRun(QStringLiteral("(Printing) "),
                       [&] { return ExpiryAgeing::Rows(ExpiryAgeing::Build(m_st, choice())); });
}

void RptMedExp::cmdOk_Click()
{
    if (!CheckAgeingMonths())
        return;
    PrgBar->show();
    const bool built = PopulateAgeing();
    PrgBar->hide();
    if (!built)
        return;
    if (!startRequest(txtFileName))
        return;
    const ExpiryAgeing::Choice c = choice();
    const bool expired = c.kind == ExpiryAgeing::Kind::Expired;
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("Mnth1 = %1").arg(c.a1));
    Cr.setFormula(7, QStringLiteral("Mnth2 = %1").arg(c.a2));
    Cr.setFormula(8, QStringLiteral("Mnth3 = %1").arg(c.a3));
    Cr.setFormula(9,
                  QStringLiteral("OnDate = date(%1,%2,%3)").arg(c.date.year()).arg(c.date.month()).arg(c.date.day()));
    Cr.setFormula(10, expired ? QStringLiteral("RptType = '2'") : QStringLiteral("RptType = '1'"));
    Cr.setFormula(11, expired ? QStringLiteral("RptHdng = 'Medicine Expired Report'")
                              : QStringLiteral("RptHdng = 'Medicine Expiry Report'"));
    setReportFile(QStringLiteral("RptMedExp"), m_st.gintBackEnd >= 1 && m_st.gintBackEnd <= 3,
                  {m_st.gstrDatWkDb, m_st.gstrYearDb, m_st.gstrMstDb, m_st.gstrMstDb});
    Cr.runAndReport();
}
