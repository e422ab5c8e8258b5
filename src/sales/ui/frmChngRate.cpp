/*
 * Takes an effective date, a tax type and an old and a new percentage, and passes them to
 * RateHistory::ReplaceTaxRate on the master connection. The constructor creates, lays out and
 * connects the controls, and cmdReplace_Click reads them back when the button is pressed. The item
 * data stored with the tax type entries is the number that reaches the replacement, so the order
 * of that list matters. Progress comes back through a callback that moves the bar.
 */
#include "sales/ui/frmChngRate.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "sales/RateHistory.h"
#include "core/ui/DateField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmChngRate::frmChngRate(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmChngRate"), QStringLiteral("Change Rate"), OnClose::Keep)
{
    using WindowBuild::named;
    DTPEffDt = named<DateField>(this, QStringLiteral("DTPEffDt"));
    DTPEffDt->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    DTPEffDt->setCalendarPopup(true);
    DTPEffDt->setDate(mdlDate::GetRptToDate(st, QDate::currentDate()));
    cmbTaxType = named<QComboBox>(this, QStringLiteral("cmbTaxType"));
    cmbTaxType->setEditable(true);
    // Typed text must not become a new entry, since such an entry would carry no type number.
    cmbTaxType->setInsertPolicy(QComboBox::NoInsert);
    const char* names[] = {"VATE", "CST", "LST", "RST"};
    // The item data is the position plus one, so VATE is 1 and RST is 4. That leaves 0 to mean no
    // matching type.
    for (int i = 0; i < 4; ++i)
        cmbTaxType->addItem(QString::fromLatin1(names[i]), i + 1);
    cmbTaxType->setCurrentIndex(-1);
    ListDropDown::install(cmbTaxType);
    txtTaxOPer = named<QLineEdit>(this, QStringLiteral("txtTaxOPer"));
    txtTaxNPer = named<QLineEdit>(this, QStringLiteral("txtTaxNPer"));
    cmdReplace = WindowBuild::button(this, QStringLiteral("&Replace"), QStringLiteral("cmdReplace"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    PgbPro = named<QProgressBar>(this, QStringLiteral("PgbPro"));
    PgbPro->setTextVisible(false);

    auto* grid = new QGridLayout;
    auto* dateLabel = new QLabel(QStringLiteral("Effective Date"), this);
    dateLabel->setBuddy(DTPEffDt);
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(DTPEffDt, 0, 1, 1, 2);
    auto* typeLabel = new QLabel(QStringLiteral("Tax Type :"), this);
    typeLabel->setBuddy(cmbTaxType);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(cmbTaxType, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Old value"), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("New value"), this), 2, 2);
    auto* perLabel = new QLabel(QStringLiteral("Tax Percent :"), this);
    perLabel->setBuddy(txtTaxOPer);
    grid->addWidget(perLabel, 3, 0);
    grid->addWidget(txtTaxOPer, 3, 1);
    grid->addWidget(txtTaxNPer, 3, 2);
    root->addLayout(grid);
    root->addStretch(1);
    addCommands({cmdReplace, cmdClose});
    root->addWidget(PgbPro);
    resize(310, 360);

    connect(cmdReplace, &QPushButton::clicked, this, &frmChngRate::cmdReplace_Click);
    KeyFilter::bindKey(this, QKeySequence(Qt::Key_Escape), cmdClose);
}

void frmChngRate::cmdReplace_Click()
{
    if (!Msg::ask(QStringLiteral("This will change the given rates from the effective date of all products whose old "
                                 "value is as you entered. Do you want to proceed?"),
                  QStringLiteral("Confirmation question"), Msg::No))
        return;
    // Clears what an earlier run in the same window left on the bar.
    PgbPro->setValue(0);
    // The test is for empty text, not for zero, so a typed 0 counts as a rate and can be replaced
    // or set.
    if (!txtTaxOPer->text().isEmpty() && !txtTaxNPer->text().isEmpty()) {
        // A typed name counts as the entry it names.
        const int i = cmbTaxType->findText(cmbTaxType->currentText().trimmed(), Qt::MatchFixedString);
        RateHistory::TaxReplacement r;
        r.effectiveDate = DTPEffDt->date();
        // The match ignores case: "cst" finds index 1 and gives type 2. Text that names no entry
        // gives index -1 and type 0.
        r.taxType = i >= 0 ? cmbTaxType->itemData(i).toInt() : 0;
        r.oldRate = LibFun01::Val(txtTaxOPer->text());
        r.newRate = LibFun01::Val(txtTaxNPer->text());
        ErrorBox::guardStep(QStringLiteral("Updating data "), [&] {
            RateHistory::ReplaceTaxRate(*m_st.gcnMst, m_st.gintNewId, m_st.gintUserId, r, [this](int done, int total) {
                // A range from 0 to 0 would turn the bar into a busy indicator, so the maximum is
                // at least 1 even when there are no rows.
                PgbPro->setRange(0, std::max(total, 1));
                PgbPro->setValue(done);
            });
        });
    }
    Msg::info(QStringLiteral("Completed changing Tax values."));
}
