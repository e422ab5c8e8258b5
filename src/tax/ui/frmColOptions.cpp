#include "tax/ui/frmColOptions.h"

#include "core/LibFun01.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "tax/TaxDetails.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

struct Box {
    const char* column;
    const char* control;
    const char* caption;
    bool line;  // in the line-columns frame
};

const Box kBoxes[] = {
    {"DocDate", "chkDocDate", "DocDate", false},
    {"BillNo", "chkDocNo", "Doc No", false},
    {"Party", "chkParty", "Party", false},
    {"ExciseDBas", "chkExciseB", "Excise Duty Basic", false},
    {"ExciseDPer", "chkExciseP", "Excise Duty Percentage", false},
    {"ExciseDVal", "chkExciseV", "Excise Duty Value", false},
    {"ServiceBas", "chkServiceB", "Service Tax Basic", false},
    {"ServicePer", "chkServiceP", "Service Tax Percentage", false},
    {"ServiceVal", "chkServiceV", "Service Tax Value", false},
    {"EcessVal", "chkEcessV", "Ecess Value", false},
    {"HseVal", "chkHse", "HSE Cess Value", false},
    {"Vat0Bas", "chkVat0", "TAX 0% Basic", false},
    {"Vat4Bas", "chkVat4B", "TAX 4% Basic", false},
    {"Vat4Val", "chkVat4V", "TAX 4% Value", false},
    {"Vat12Bas", "chkVat12B", "TAX 12.5% Basic", false},
    {"Vat12Val", "chkVat12V", "TAX 12.5% Value", false},
    {"VatOthBas", "chkVatOthB", "TAX Other Basic", false},
    {"VatOthVal", "chkVatOthV", "TAX Other Value", false},
    {"CSTBas", "chkCSTB", "CST Basic", false},
    {"CSTVal", "chkCSTV", "CST  Value", false},
    {"AddAmt", "chkAdd", "Add Other", false},
    {"LessAmt", "chkLess", "Less Other", false},
    {"RoundAmt", "chkRound", "Round Amt", false},
    {"NetAmt", "chkNetAmt", "Net Amount", false},
    {"BillNoNew", "chkBillNoNew", "Bill No", false},
    {"Vat5Bas", "chkVat5B", "TAX 5% Basic", false},
    {"Vat5Val", "chkVat5V", "TAX 5% Value", false},
    {"LSTNo", "chkLstNo", "LST No.", false},
    {"CSTNo", "chkCstNo", "CST No.", false},
    {"BillDate", "chkBillDate", "Bill Date", false},
    {"Pack", "chkPack", "Pack", true},
    {"Qty", "chkQty", "Quantity", true},
    {"FreeQty", "chkFreeQty", "Free Quantity", true},
    {"Unit", "chkUnit", "Unit", true},
    {"Rate", "chkRate", "Rate", true},
    {"Disc1Rate", "chkDisc1Per", "Discount 1 Percentage", true},
    {"Disc1Val", "chkDisc1Val", "Discount 1 Value", false},
    {"Disc2Rate", "chkDisc2Per", "Discount 2 Percentage", true},
    {"Disc2Val", "chkDisc2Val", "Discount 2 Value", false},
    {"Amt", "chkAmt", "Amount", false},
    {"AddVal", "chkAddVal", "Add Value", false},
    {"TotTaxVal", "chkTotTax", "Total Tax Value", false},
    {"FooterAdd", "chkFooterAdd", "Footer Add", false},
    {"FooterLess", "chkFooterLess", "Footer Less", false},
    {"FDisc1Val", "chkFDisc1Val", "Footer Discount1 Value", false},
    {"FDisc2Val", "chkFDisc2Val", "Footer Discount2 Value", false},
    {"PrdCode", "chkPrdCode", "Product Code", true},
    {"PrdName", "chkPrdName", "Product Name", true},
    {"ECessPer", "chkEcessPer", "Ecess percentage", true},
    {"HECessPer", "chkHECessPer", "HEcess Percentage", true},
    {"TaxType", "chkTaxType", "Tax Type", true},
    {"TaxPer", "chkTaxPer", "Tax Percentage", true},
    {"TaxVal", "chkTaxVal", "Tax Value", true},
    {"AddPer", "chkAddPer", "Add Percentage", true},
    {"FDisc1Rate", "chkFDisc1Per", "Footer Discount 1 Percentage", true},
    {"FDisc2Rate", "chkFDisc2Per", "Footer Discount 2 Percentage", true},
    {"FooterAddPer", "chkFAddPer", "Footer Add Percentage", true},
    {"FooterLessPer", "chkFLessPer", "Footer  Less Percentage.", true},
    {"FTaxType", "chkFTaxType", "Footer Tax Type", true},
    {"FTaxPer", "chkFTaxPer", "Footer Tax Percentage", true},
    {"FTaxVal", "chkFTaxVal", "Footer Tax Value", true},
    {"PackChrgVal", "chkPackChrgVal", "Pack Charge Value", true},
    {"TransRate", "chkTransRate", "Transport Rate", true},
    {"TransVal", "chkTransVal", "Transport Value", true},
    {"MFee", "chkMFee", "M Fee", false},
    {"Hamali", "chkHamali", "Hamali", false},
    {"Levi", "chkLevi", "Levi", false},
    {"TotPack", "chkTotPack", "Total Pack Qty", false},
    {"TotQty", "chkTotQty", "Total Qty", false},
    {"TotFreeQty", "chkTotFreeQty", "Total Free Qty", false},
};

// The pair of boxes whose captions follow each rate box.
const char* const kRatePairs[4][2] = {
    {"Vat4Bas", "Vat4Val"}, {"Vat5Bas", "Vat5Val"}, {"Vat12Bas", "Vat12Val"}, {"VatOthBas", "VatOthVal"}};

}  // namespace

frmColOptions::frmColOptions(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmColOptions"));
    setWindowTitle(QStringLiteral("Customize Coloumns"));
    auto* main = new QGridLayout;
    frameDetail = named<QGroupBox>(this, QStringLiteral("frameDetail"));
    auto* detail = new QGridLayout(frameDetail);
    int mainCount = 0, lineCount = 0;
    for (const Box& b : kBoxes) {
        QWidget* parentOf = b.line ? static_cast<QWidget*>(frameDetail) : this;
        auto* c = named<QCheckBox>(parentOf, QString::fromLatin1(b.control), QString::fromLatin1(b.caption));
        m_boxes.insert(QString::fromLatin1(b.column), c);
        if (b.line) {
            detail->addWidget(c, lineCount / 3, lineCount % 3);
            ++lineCount;
        } else {
            main->addWidget(c, mainCount / 4, mainCount % 4);
            ++mainCount;
        }
    }
    QLineEdit** rates[] = {&txtTax1, &txtTax2, &txtTax3, &txtTax4};
    auto* rateRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        *rates[i] = named<QLineEdit>(this, QStringLiteral("txtTax%1").arg(i + 1));
        rateRow->addWidget(WindowBuild::captionFor(*rates[i], QStringLiteral("Tax %1").arg(i + 1)));
        rateRow->addWidget(*rates[i]);
        connect(*rates[i], &QLineEdit::textChanged, this, [this, i] { setRateCaptions(i); });
    }
    ChkAll = named<QCheckBox>(this, QStringLiteral("ChkAll"), QStringLiteral("Select All"));
    cmdOk = WindowBuild::button(this, QStringLiteral(">>  &Ok"), QStringLiteral("cmdOk"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ChkAll);
    bottom->addStretch();
    bottom->addWidget(cmdOk);
    auto* root = new QVBoxLayout(this);
    root->addLayout(main);
    root->addLayout(rateRow);
    root->addWidget(frameDetail);
    root->addLayout(bottom);

    connect(ChkAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            return;
        for (QCheckBox* c : std::as_const(m_boxes))
            c->setChecked(true);
        cmdOk->setFocus();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmColOptions::cmdOk_Click);
}

QCheckBox* frmColOptions::box(const QString& column) const { return m_boxes.value(column); }

void frmColOptions::showEvent(QShowEvent* e)
{
    Load();
    QDialog::showEvent(e);
}

void frmColOptions::setRateCaptions(int rate)
{
    const QLineEdit* texts[] = {txtTax1, txtTax2, txtTax3, txtTax4};
    const QString t = texts[rate]->text().trimmed();
    box(QString::fromLatin1(kRatePairs[rate][0]))->setText(QStringLiteral("TAX ") + t + QStringLiteral("% Basic"));
    box(QString::fromLatin1(kRatePairs[rate][1]))->setText(QStringLiteral("TAX ") + t + QStringLiteral("% Value"));
}

void frmColOptions::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    frameDetail->setVisible(intDecide != 1);
    TaxDetails::Row row;
    ErrorBox::guardStep(QStringLiteral("(Loading) "), [&] { row = TaxDetails::Read(*m_st.gcnYear); });
    QLineEdit* texts[] = {txtTax1, txtTax2, txtTax3, txtTax4};
    if (row.exists) {
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
            it.value()->setChecked(row.shown(it.key()));
        for (int i = 0; i < 4; ++i)
            texts[i]->setText(QString::number(row.tax[i], 'g', 15));
    }
    for (const char* locked : {"DocDate", "BillNo"}) {
        box(QString::fromLatin1(locked))->setChecked(true);
        box(QString::fromLatin1(locked))->setEnabled(false);
    }
    const bool purchase = strReport == QLatin1String("Purchase");
    for (const char* c : {"BillNoNew", "BillDate"}) {
        QCheckBox* b = box(QString::fromLatin1(c));
        b->setVisible(purchase);
        if (purchase) {
            b->setChecked(true);
            b->setEnabled(false);
        }
    }
    for (int i = 0; i < 4; ++i)
        setRateCaptions(i);
}

void frmColOptions::cmdOk_Click()
{
    TaxDetails::Row row;
    row.exists = true;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        row.set(it.key(), it.value()->isChecked() ? 1 : 0);
    const QLineEdit* texts[] = {txtTax1, txtTax2, txtTax3, txtTax4};
    for (int i = 0; i < 4; ++i)
        row.tax[i] = LibFun01::Val(texts[i]->text());
    if (ErrorBox::guardStep(QStringLiteral("(Saving) "), [&] { TaxDetails::Save(*m_st.gcnYear, row); }))
        accept();
}
