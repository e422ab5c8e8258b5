/*
 * Collects the choices for a tax report and sends them one of two ways. Ok packs them into a
 * TaxReportRequest and opens a register: the Standard Summary window is made here, while Detail
 * and Custom go through the installed steps. Print fills TaxSummaryPrint parameters instead, reads
 * the bills itself and either draws them or writes a text file for the company printer. Both
 * refuse a period that runs backwards and store the chosen kind in intTrnType before going on.
 * build() has to run before load(), which sets defaults on the controls it creates.
 */
#include "tax/ui/rptTaxReportNew.h"

#include "core/LibFun01.h"
#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "masters/MasterLookups.h"
#include "printing/TextPrintFile.h"
#include "tax/ui/RptLvTax.h"
#include "tax/ui/TaxSummaryPage.h"
#include "tax/ui/frmColOptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

const QString kAllParties = QStringLiteral("<...All...>");

// Holds the one drawing step that all these windows share. The static is made at the first call,
// so setDrawnPrint() can replace it before a window exists, and the default stays in force until
// then.
rptTaxReportNew::DrawnPrint& drawnPrint()
{
    static rptTaxReportNew::DrawnPrint print = [](AppState& st, const TaxSummaryPrint::Params& p,
                                                  const TaxDetails::Row& flags,
                                                  const std::vector<TaxSummaryPrint::Bill>& bills) {
        QPrinter printer;
        TaxSummaryPage::Print(printer, st, p, flags, bills);
    };
    return print;
}

}  // namespace

rptTaxReportNew::DrawnPrint rptTaxReportNew::setDrawnPrint(DrawnPrint print)
{
    // The step that was installed comes back to the caller, so a test can restore it when it is
    // done.
    return std::exchange(drawnPrint(), std::move(print));
}

// Each window copies these steps in its constructor, so a call here reaches windows made later and
// leaves open ones as they are. A step may be empty: Ok tests for that and then opens nothing.
void rptTaxReportNew::setRegisterSteps(RegisterStep detail, RegisterStep custom)
{
    installedDetail = std::move(detail);
    installedCustom = std::move(custom);
}

rptTaxReportNew::rptTaxReportNew(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::WindowFlags(), QStringLiteral("rptTaxReportNew"), QStringLiteral("Tax Report")),
      DetailRegister(installedDetail), CustomRegister(installedCustom)
{
    build();
    load();
}

void rptTaxReportNew::build()
{
    auto* root = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    DTPFrDt = WindowBuild::dateField(this, QStringLiteral("DTPFrDt"));
    DTPToDt = WindowBuild::dateField(this, QStringLiteral("DTPToDt"));
    for (DateField* d : {DTPFrDt, DTPToDt})
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    cmbParty = WindowBuild::listField(this, QStringLiteral("cmbParty"), true);
    top->addRow(QStringLiteral("From Date"), DTPFrDt);
    top->addRow(QStringLiteral("To Date"), DTPToDt);
    top->addRow(QStringLiteral("Party"), cmbParty);
    root->addLayout(top);

    auto* middle = new QHBoxLayout;
    frameDestination =
        WindowBuild::choiceFrame(this, QStringLiteral("frameDestination"), QStringLiteral("Transactions"),
                                 {{otpSales, QStringLiteral("otpSales"), QStringLiteral("Sales All")},
                                  {optPurchase, QStringLiteral("optPurchase"), QStringLiteral("Purchase All")},
                                  {optSalesR, QStringLiteral("optSalesR"), QStringLiteral("Sales Re&turn")},
                                  {optPurchaseR, QStringLiteral("optPurchaseR"), QStringLiteral("Purchase Return")},
                                  {optCashMemo, QStringLiteral("optCashMemo"), QStringLiteral("Cash Memo")},
                                  {optPurMnuf, QStringLiteral("optPurMnuf"), QStringLiteral("Purchase Manufacturing")},
                                  {optSalMnuf, QStringLiteral("optSalMnuf"), QStringLiteral("Sales Manufacturing")}},
                                 Qt::Vertical);
    middle->addWidget(frameDestination);

    auto* right = new QVBoxLayout;
    frTaxOpt = named<QGroupBox>(this, QStringLiteral("frTaxOpt"), QStringLiteral("Tax Option"));
    optStd = named<QRadioButton>(frTaxOpt, QStringLiteral("optStd"), QStringLiteral("Standadrd"));
    optCustom = named<QRadioButton>(frTaxOpt, QStringLiteral("optCustom"), QStringLiteral("Custom"));
    // Summary and Detail get a frame of their own because radio buttons under one parent exclude
    // each other; placed beside Standard and Custom, picking Summary would clear Standard.
    auto* inner = WindowBuild::choiceFrame(frTaxOpt, QString(), QString(),
                                           {{optSummary, QStringLiteral("optSummary"), QStringLiteral("Summary")},
                                            {optDetail, QStringLiteral("optDetail"), QStringLiteral("Detail")}});
    cmbTaxType = WindowBuild::listField(frTaxOpt, QStringLiteral("cmbTaxType"), false);
    txtTaxPer = named<QLineEdit>(frTaxOpt, QStringLiteral("txtTaxPer"));
    // Digits, the point and the signs only, as the rate box always took.
    txtTaxPer->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./*+\\-]*")), txtTaxPer));
    lblTaxType = named<QLabel>(frTaxOpt, QStringLiteral("lblTaxType"), QStringLiteral("Tax Type"));
    lblTaxPer = named<QLabel>(frTaxOpt, QStringLiteral("lblTaxPer"), QStringLiteral("Tax %"));
    auto* tax = new QFormLayout(frTaxOpt);
    auto* styles = new QHBoxLayout;
    styles->addWidget(optStd);
    styles->addWidget(optCustom);
    tax->addRow(styles);
    tax->addRow(inner);
    tax->addRow(lblTaxType, cmbTaxType);
    tax->addRow(lblTaxPer, txtTaxPer);
    right->addWidget(frTaxOpt);
    frmAB = WindowBuild::choiceFrame(this, QStringLiteral("frmAB"), QString(),
                                     {{optA, QStringLiteral("optA"), QStringLiteral("A")},
                                      {optB, QStringLiteral("optB"), QStringLiteral("B")},
                                      {optAB, QStringLiteral("optAB"), QStringLiteral("A && B")}});
    right->addWidget(frmAB);
    middle->addLayout(right);
    root->addLayout(middle);

    frPrMode = WindowBuild::choiceFrame(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"),
                                        {{optWinMode, QStringLiteral("optWinMode"), QStringLiteral("Window Mode")},
                                         {optText, QStringLiteral("optText"), QStringLiteral("Text Mode (A4)")}});
    cmdPrint = WindowBuild::button(frPrMode, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    frPrMode->layout()->addWidget(cmdPrint);
    root->addWidget(frPrMode);
    cmdColOpt = WindowBuild::button(this, QStringLiteral("Cus&tomize"), QStringLiteral("cmdColOpt"));
    cmdOk = WindowBuild::button(this, QStringLiteral(">> &Ok"), QStringLiteral("cmdOk"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  &Close"), QStringLiteral("cmdClose"));
    root->addLayout(WindowBuild::buttonRow({cmdColOpt, cmdOk, cmdClose}));
    Pg = named<QProgressBar>(this, QStringLiteral("Pg"));
    // The bar keeps its room while hidden: showing it at a run takes no room
    // from the options above it.
    QSizePolicy keepRoom = Pg->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Pg->setSizePolicy(keepRoom);
    root->addWidget(Pg);

    ListDropDown::install(cmbParty);
    // clicked is sent for the user's own clicks and not for setChecked(), so code that checks one
    // of these buttons must call setStandard() as well, as load() does.
    connect(optStd, &QRadioButton::clicked, this, [this] { setStandard(true); });
    connect(optCustom, &QRadioButton::clicked, this, [this] { setStandard(false); });
    connect(cmdColOpt, &QPushButton::clicked, this, &rptTaxReportNew::cmdColOpt_Click);
    connect(cmdOk, &QPushButton::clicked, this, &rptTaxReportNew::cmdOk_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &rptTaxReportNew::cmdPrint_Click);
}

void rptTaxReportNew::load()
{
    optText->setChecked(true);
    Pg->setVisible(false);
    DTPFrDt->setDate(m_st.gdtFrDate);
    DTPToDt->setDate(mdlDate::GetRptToDate(m_st, QDate::currentDate()));
    otpSales->setChecked(true);
    optStd->setChecked(true);
    optSummary->setChecked(true);
    setStandard(true);
    PopCombo();
    const bool rg1 = lngRg1Rpt == 1;
    for (QWidget* w :
         {static_cast<QWidget*>(frameDestination), static_cast<QWidget*>(frTaxOpt), static_cast<QWidget*>(cmdColOpt)})
        w->setVisible(!rg1);
    optA->setChecked(true);
    // The A/B choice is hidden only when the split is 0 and the edition is -4 or -5; a split of 1
    // shows it in those editions too. While it is hidden, A stays checked, so Ok passes 0.
    frmAB->setVisible(!(m_st.gintABSplit == 0 && (m_st.gintEditionNo == -4 || m_st.gintEditionNo == -5)));
}

void rptTaxReportNew::PopCombo()
{
    cmbTaxType->clear();
    // These texts are also the keys that taxTypeCode() looks up, and "Excise" is compared again in
    // cmdOk_Click(), so a changed wording must be changed in all three places.
    cmbTaxType->addItems({QStringLiteral("All Tax"), QStringLiteral("VAT"), QStringLiteral("CST"),
                          QStringLiteral("LST"), QStringLiteral("RST"), QStringLiteral("URD"), QStringLiteral("S.T."),
                          QStringLiteral("Excise")});
    cmbTaxType->setCurrentIndex(0);
    cmbParty->clear();
    ErrorBox::guardStep(QStringLiteral("(PopCombo) "), [this] {
        for (const auto& [id, name] :
             MasterLookups::AccountsOfTypes(m_st, MasterLookups::PartyTypes, QStringLiteral("(PopCombo) ")))
            cmbParty->addItem(name, id);
    });
    // Adding the first item to an empty combo box selects it, so the selection is cleared here.
    // That also empties the edit box, which is why the "all" text is set last.
    cmbParty->setCurrentIndex(-1);
    cmbParty->setEditText(kAllParties);
}

// The tax type and rate belong to Custom, Summary and Detail to Standard, so one pair is disabled
// whenever the other is enabled. Disabling keeps the values, and they are there again when the
// user switches back.
void rptTaxReportNew::setStandard(bool standard)
{
    for (QWidget* w : {static_cast<QWidget*>(lblTaxType), static_cast<QWidget*>(cmbTaxType),
                       static_cast<QWidget*>(lblTaxPer), static_cast<QWidget*>(txtTaxPer)})
        w->setEnabled(!standard);
    optSummary->setEnabled(standard);
    optDetail->setEnabled(standard);
}

int rptTaxReportNew::chosenKind() const
{
    // The place in this array is the kind number: Sales All is 1, Purchase Return, the fourth, is
    // 4, and Sales Manufacturing is 7. Reordering the array would change the kind that registers
    // and prints receive. With nothing checked, the kind of the last run is used again, or 0
    // before the first.
    const QRadioButton* kinds[] = {otpSales, optPurchase, optSalesR, optPurchaseR, optCashMemo, optPurMnuf, optSalMnuf};
    for (int i = 0; i < 7; ++i)
        if (kinds[i]->isChecked())
            return i + 1;
    return intTrnType;
}

QString rptTaxReportNew::taxTypeCode() const
{
    // The codes do not follow the order of the list (URD is 11, S.T. is 10), so they are looked up
    // by text and not by index. A text without an entry gives an empty string.
    static const QMap<QString, QString> codes{
        {QStringLiteral("All Tax"), QStringLiteral("All Tax")}, {QStringLiteral("VAT"), QStringLiteral("1")},
        {QStringLiteral("CST"), QStringLiteral("2")},           {QStringLiteral("LST"), QStringLiteral("3")},
        {QStringLiteral("RST"), QStringLiteral("4")},           {QStringLiteral("URD"), QStringLiteral("11")},
        {QStringLiteral("S.T."), QStringLiteral("10")},         {QStringLiteral("Excise"), QStringLiteral("Excise")}};
    return codes.value(cmbTaxType->currentText());
}

bool rptTaxReportNew::periodIsValid()
{
    // Equal dates pass, so a one-day report is allowed. On failure the message is shown and the
    // focus goes to the From date; callers just return.
    if (DTPFrDt->date() <= DTPToDt->date())
        return true;
    Msg::validation(QStringLiteral("From Date Should not be Greater than To Date"));
    DTPFrDt->setFocus();
    return false;
}

void rptTaxReportNew::cmdOk_Click()
{
    if (!periodIsValid())
        return;
    intTrnType = chosenKind();
    TaxReportRequest r;
    r.FrDate = DTPFrDt->date();
    r.ToDate = DTPToDt->date();
    r.intOptType = intTrnType;
    r.ParantForm = this;
    // A name typed but not chosen from the list means all parties.
    const int party = cmbParty->currentIndex();
    // Typing in the box can leave the old index in place, so the text must still equal that item's
    // name. Otherwise the party id stays 0. Taking the id from the item's data keeps two parties
    // of the same name apart.
    if (party >= 0 && cmbParty->currentText() == cmbParty->itemText(party)) {
        r.lngPartyId = cmbParty->itemData(party).toLongLong();
        r.strPartyName = cmbParty->itemText(party);
    }
    if (optStd->isChecked()) {
        if (optSummary->isChecked()) {
            auto* w = new RptLvTax(m_st, this);
            // The choices are copied into the window before Load() is called, so it starts with
            // this period, kind and party. The register also gets this window's progress bar and
            // does not own one for the run.
            w->FrDate = r.FrDate;
            w->ToDate = r.ToDate;
            w->intOptType = r.intOptType;
            w->lngPartyId = r.lngPartyId;
            w->strPartyName = r.strPartyName;
            w->lngRGRpt = lngRg1Rpt;
            // 0 is A, 1 is B and 2 is both. This choice goes to the Standard Summary alone; the
            // request handed to the other registers has no field for it.
            w->abChoice = optB->isChecked() ? 1 : optAB->isChecked() ? 2 : 0;
            w->Pg = Pg;
            m_lastRegister = w;
            w->Load();
            w->show();
        } else if (optDetail->isChecked() && DetailRegister) {
            DetailRegister(m_st, r);
        }
    } else if (optCustom->isChecked()) {
        r.strTaxType = taxTypeCode();
        r.intDecideCol = cmbTaxType->currentText() == QLatin1String("Excise") ? 0 : 1;
        // An empty box means any rate and becomes -1, while a typed 0 stays 0, so zero-rated lines
        // can be asked for.
        r.dblTaxPer = txtTaxPer->text().isEmpty() ? -1 : LibFun01::Val(txtTaxPer->text());
        if (CustomRegister)
            CustomRegister(m_st, r);
    }
}

void rptTaxReportNew::cmdColOpt_Click()
{
    frmColOptions dlg(m_st, this);
    // Just "Purchase All" names a report here; the other kinds, Purchase Return included, pass an
    // empty name.
    dlg.strReport = optPurchase->isChecked() ? QStringLiteral("Purchase") : QString();
    // 1 stands for Summary and 2 for Detail. Under Custom the dialog keeps its own default.
    if (optStd->isChecked())
        dlg.intDecide = optSummary->isChecked() ? 1 : 2;
    dlg.exec();
}

void rptTaxReportNew::cmdPrint_Click()
{
    // The period is tested first, so a wrong one is reported even when no print mode is checked; a
    // missing print mode ends the call without a message.
    if (!periodIsValid() || (!optText->isChecked() && !optWinMode->isChecked()))
        return;
    intTrnType = chosenKind();
    TaxSummaryPrint::Params p;
    p.FrDate = DTPFrDt->date();
    p.ToDate = DTPToDt->date();
    p.intTrnType = intTrnType;
    p.optCustom = optCustom->isChecked();
    p.txtTaxPer = txtTaxPer->text();
    const QString label = QStringLiteral("(Displaying) ");
    ErrorBox::guardStep(label, [&] {
        // The tax mode and position depend on the kind, and Displaying() gets them through p, so
        // they are filled in before the bills are read.
        const TaxSummaryPrint::Setting setting = TaxSummaryPrint::GetSetting(m_st, intTrnType);
        p.intTaxMode = setting.intTaxMode;
        p.intTaxPos = setting.intTaxPos;
        Pg->setVisible(true);
        Pg->setRange(0, 1);
        const std::vector<TaxSummaryPrint::Bill> bills =
            TaxSummaryPrint::Displaying(m_st, p, [this](long long done, long long total) {
                // The total is raised to at least 1 because a Qt bar with the range 0 to 0 shows a
                // busy animation; with no bills it stays an ordinary bar.
                Pg->setRange(0, int(std::max(total, 1LL)));
                Pg->setValue(int(done));
            });
        const TaxDetails::Row flags = TaxDetails::Read(*m_st.gcnYear);
        if (optWinMode->isChecked()) {
            drawnPrint()(m_st, p, flags, bills);
            // This leaves the guarded step only, and skips the text file that follows.
            return;
        }
        MdlMisc::GetPrintFolder(m_st, m_st.gintNewId);
        const QString file = TaxSummaryPrint::TextFileName(m_st);
        // The file goes to the printer only if it was written, so a failed write does not send an
        // earlier or partial file.
        if (TextPrintFile::Write(file, TaxSummaryPrint::TextPrint(m_st, p, flags, bills).toLatin1(), label))
            TextPrintFile::SendToCompanyPrinter(m_st, file);
    });
}
