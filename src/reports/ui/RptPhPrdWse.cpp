/*
 * Serves two product-wise windows, a general register and a patient one, from a small table. Each
 * has a product list and a party list; leaving a list looks its text up and stores the id in a
 * tag. Ok passes through FormValid, which refuses "Selected" without an id, then choice() gathers
 * the dates, ids, names and statement for the job. The request's values decide the statement, for
 * the general register only.
 */
#include "reports/ui/RptPhPrdWse.h"

#include "core/KindRows.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

struct ProductWindowRow {
    ProductWiseWindow::Kind kind;
    const char* name;
    const char* fillerLabel;
    bool partyFirst;  // the party is checked before the product
    int height;
};

// The table feeds the constructor, registerKinds and FormValid, so each kind needs its row here.
const ProductWindowRow productWindows[] = {
    {ProductWiseWindow::Kind::Register, "RptPhPrdWse", "(ComboDist) ", false, 395},
    {ProductWiseWindow::Kind::Patient, "RptPhPrdWsePnt13", "(ComboDisl) ", true, 288},
};

}  // namespace

ProductWiseWindow::ProductWiseWindow(AppState& st, Kind kind, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QString::fromLatin1(KindRows::rowOf(productWindows, kind).name),
                     QStringLiteral("Product Wise Report"), destinationOptions()),
      m_kind(kind)
{
    const ProductWindowRow& row = KindRows::rowOf(productWindows, kind);
    RegisterLists::Items parties, products;
    // Both reads share one guard: if the parties fail, the products are not read either, and the
    // window opens with empty lists.
    ErrorBox::guard(QString::fromLatin1(row.fillerLabel), [&] {
        parties = RegisterLists::Parties(st);
        products = RegisterLists::Products(st);
    });
    // The final true drops typed apostrophes in the product list; the party list has no such
    // filter.
    addSelection(
        QStringLiteral("Products"), products, [&st](const QString& n) { return RegisterLists::ProductByName(st, n); },
        QStringLiteral("Product Name doesn't found"), true);

    // A blank first row lets the user pick no party: its empty text makes resolveTyped clear the
    // tag.
    parties.prepend({0, QString()});
    addNameList({QStringLiteral("fraParty"), QStringLiteral("Party"), QStringLiteral("OptPrtyAll"),
                 QStringLiteral("OptPrtySelected"), QStringLiteral("cmbPrtySelected")},
                parties, {fraParty, OptPrtyAll, OptPrtySelected, cmbPrtySelected});
    // addNameList installs no filter, unlike addSelection. Without this line a typed party would
    // never be looked up and its tag would stay empty.
    cmbPrtySelected->installEventFilter(this);
    resize(405, row.height);
    if (kind == Kind::Register) {
        // Only the server's files have a product and party summary; here it changes nothing.
        chkPrdPrty = named<QCheckBox>(this, QStringLiteral("chkPrdPrty"),
                                      QStringLiteral("Product wise party wise summary report"));
        body()->addWidget(chkPrdPrty);
    }
    takeArgs(req.args);
}

void ProductWiseWindow::registerKinds()
{
    for (const ProductWindowRow& k : productWindows)
        WindowRegistry::addKind<ProductWiseWindow>(QString::fromLatin1(k.name), k.kind);
}

bool ProductWiseWindow::cmbPrtySelected_Validate()
{
    return resolveTyped(
        cmbPrtySelected, [this](const QString& n) { return RegisterLists::AccountByName(m_st, n); },
        QStringLiteral("Party Name does not found"), QStringLiteral("(cmbPrtySelected Validating) "), m_partyTag);
}

bool ProductWiseWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the party list is handled here; the call below passes on to the base class, which
    // validates the product list.
    if (watched == cmbPrtySelected)
        leftInvalid(cmbPrtySelected, event, [this] { return cmbPrtySelected_Validate(); });
    return RegisterWindow::eventFilter(watched, event);
}

bool ProductWiseWindow::FormValid()
{
    if (!checkDates(YearCheck::DateWise))
        return false;
    // "Selected" wants a name found in its list.
    const auto found = [](const QRadioButton* selected, long long tag, const QString& message, QWidget* list) {
        // The tag is tested, not the text, so a name that was typed but not found is refused as
        // well.
        if (selected->isChecked() && tag == 0) {
            Msg::validation(message);
            list->setFocus();
            return false;
        }
        return true;
    };
    const auto product = [&] {
        return found(OptSelected, selectedTag(), QStringLiteral("Please Select the product."), CmbSelected);
    };
    const auto party = [&] {
        return found(OptPrtySelected, partyTag(), QStringLiteral("Please Select the Party."), cmbPrtySelected);
    };
    // The second check runs only if the first passes, so one message is shown at a time. With both
    // names missing, the patient window asks for the party and the register window for the
    // product.
    return KindRows::rowOf(productWindows, m_kind).partyFirst ? party() && product() : product() && party();
}

SalesRegisters::ProductChoice ProductWiseWindow::choice() const
{
    auto c = kindChoice<SalesRegisters::ProductChoice>();
    c.statement = statement();
    // Id and name are filled only under "Selected"; otherwise the choice keeps its defaults,
    // whatever the tag or the list still holds.
    if (OptSelected->isChecked()) {
        c.productId = selectedTag();
        c.productName = CmbSelected->currentText();
    }
    if (OptPrtySelected->isChecked()) {
        c.partyId = partyTag();
        c.partyName = cmbPrtySelected->currentText();
    }
    return c;
}

void ProductWiseWindow::cmdOk_Click()
{
    if (!FormValid())
        return;
    runJob(SalesRegisters::ProductWise(m_st, choice()));
}

void ProductWiseWindow::takeArg(const QByteArray& name, const QVariant& value)
{
    // The patient register takes them too and reads none.
    if (name == "intCreditSal")
        intCreditSal = value.toInt();
    else if (name == "intRetailSal")
        intRetailSal = value.toInt();
    else if (name == "intSalReCrePrdWise")
        intSalReCrePrdWise = value.toInt();
    else if (name == "intSalReturn")
        intSalReturn = value.toInt();
}

SalesRegisters::ProductStatement ProductWiseWindow::statement() const
{
    using S = SalesRegisters::ProductStatement;
    if (m_kind == Kind::Patient)
        return S::Patient;
    // The first flag equal to 1 wins, in this order: with intRetailSal and intCreditSal both 1 the
    // result is RetailSales. Any other value, such as 2, counts as not set, and with no flag set
    // the plain register runs.
    return intRetailSal == 1         ? S::RetailSales
           : intSalReturn == 1       ? S::SalesReturn
           : intCreditSal == 1       ? S::CreditSales
           : intSalReCrePrdWise == 1 ? S::CreditReturn
                                     : S::Register;
}
