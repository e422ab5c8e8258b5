/*
 * Builds and runs one register window in six variants, each fixed by the Kind its constructor
 * passes and the member of CashRegisters that goes with it. An account is held as a pair of boxes,
 * code and name: leaving one fills the other, and a pair may stand under All / Selected options
 * that close or open both. Ok checks the header account and the period, gathers the choices into a
 * CashRegisters::Ask and derives the selection formula, the title and the report file from it. The
 * ask takes its accounts from the code boxes, so the look-ups that keep each pair in step decide
 * what is reported.
 */
#include "accounts/ui/CashRegisterWindow.h"

#include "accounts/BillWiseRun.h"
#include "accounts/OpeningBalances.h"
#include "core/mdlDate.h"
#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using CashRegisters::Kind;
using WindowBuild::named;

namespace {

const QString kAll = QStringLiteral("All");

// Blanks around the number are ignored and a sign or a decimal is allowed: " 12 " and "-3" pass,
// "12a" and an empty text do not.
bool isNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

void information(const QString& text)
{
    Msg::show({QStringLiteral("Information"), text, Msg::Icon::Information, Msg::Ok, Msg::Ok});
}

// The receipt and payment registers keep their controls' own spellings.
RegisterReportWindow::Captions captionsOf(Kind kind)
{
    RegisterReportWindow::Captions c;
    if (kind == Kind::Receipt)
        c.file = QStringLiteral("File Name");
    return c;
}

}  // namespace

CashRegisterWindow::CashRegisterWindow(AppState& st, QWidget* parent, Kind kind)
    : RegisterReportWindow(st, parent, CashRegisters::MemberOf(kind).window, CashRegisters::MemberOf(kind).caption,
                           captionsOf(kind)),
      m_kind(kind)
{
    const CashRegisters::Member& m = CashRegisters::MemberOf(kind);
    // A member with a group type is treated as an income or expense register. The flag settles the
    // object names, the opening dates and whether Ok goes off after a report.
    const bool incomeOrExpense = !m.groupType.isEmpty();
    m_oneReport = incomeOrExpense;
    if (!incomeOrExpense) {
        // The base constructor has already made these controls, so they are renamed here. Object
        // names are case-sensitive: a search by name has to use this spelling in the registers
        // without a group type.
        optScreen->setObjectName(QStringLiteral("optscreen"));
        optPrinter->setObjectName(QStringLiteral("optprinter"));
        optFile->setObjectName(QStringLiteral("optfile"));
        txtFileName->setObjectName(QStringLiteral("txtfilename"));
        cmdOk->setObjectName(QStringLiteral("cmdok"));
        cmdClose->setObjectName(QStringLiteral("cmdclose"));
    }

    auto* header = named<QGroupBox>(this, QStringLiteral("fraAccount"),
                                    m.headerAll ? QStringLiteral("Cash / Bank Account") : QStringLiteral("Account "));
    // Without headerAll both options stay null, and the rest of the class reads a null optall as
    // "an account has to be chosen".
    if (m.headerAll) {
        optall =
            named<QRadioButton>(header, incomeOrExpense ? QStringLiteral("OptAll") : QStringLiteral("optall"), kAll);
        optselected =
            named<QRadioButton>(header, incomeOrExpense ? QStringLiteral("OptSelected") : QStringLiteral("optselected"),
                                QStringLiteral("Selected"));
    }
    txtaccount = named<QLineEdit>(header, QStringLiteral("txtaccount"));
    cboAccount = WindowBuild::listField(header, QStringLiteral("cboAccount"), true);
    addAccountFrame(header, optall, optselected, txtaccount, cboAccount);

    if (!m.lineFrame.isEmpty()) {
        // The two letters go into four object names: a receipt gets optdrall, optdrselected,
        // txtdraccount and cbodraccount, while the other side gets optcrall and so on.
        const QString p = kind == Kind::Receipt ? QStringLiteral("dr") : QStringLiteral("cr");
        auto* line = named<QGroupBox>(this, QStringLiteral("fraLine"), m.lineFrame);
        optlineall = named<QRadioButton>(line, QStringLiteral("opt") + p + QStringLiteral("all"), kAll);
        optlineselected = named<QRadioButton>(line, QStringLiteral("opt") + p + QStringLiteral("selected"),
                                              QStringLiteral("Selected"));
        txtlineaccount = named<QLineEdit>(line, QStringLiteral("txt") + p + QStringLiteral("account"));
        cbolineaccount = WindowBuild::listField(line, QStringLiteral("cbo") + p + QStringLiteral("account"), true);
        addAccountFrame(line, optlineall, optlineselected, txtlineaccount, cbolineaccount);
        // The line account is looked up with an empty list of group types, unlike the header
        // account, which passes its cash and bank types.
        wireAccount(optlineall, optlineselected, txtlineaccount, cbolineaccount, [] { return QStringList(); });
    }

    if (kind == Kind::Receipt) {
        // choiceFrame fills the two option members, so optSortDt can be checked right after it. In
        // the other kinds both stay null, which cmdOk_Click tests for.
        auto* sort = WindowBuild::choiceFrame(
            this, QStringLiteral("fraSort"), QStringLiteral("Sort Options"),
            {{optSortDt, QStringLiteral("optSortDt"), QStringLiteral("Sort on date")},
             {optSortNo, QStringLiteral("optSortNo"), QStringLiteral("Sort on document number")}});
        body()->addWidget(sort);
        optSortDt->setChecked(true);
        cmbList = WindowBuild::listField(this, QStringLiteral("cmbList"), false);
        for (int k = 1; k <= 3; ++k)
            cmbList->addItem(QStringLiteral("List - %1").arg(k), k);
        // Qt makes the first item added to an empty combo box current. Going back to -1 keeps
        // "List - 1" from being chosen unasked; ask() turns no choice into list 0.
        cmbList->setCurrentIndex(-1);
        layout()->addWidget(cmbList);
    }

    // This has to follow the creation of the boxes and needs m_kind already set, because
    // wireAccount asks headerTypes() at once when there are no options.
    wireAccount(optall, optselected, txtaccount, cboAccount, [this] { return headerTypes(); });

    if (kind == Kind::Payment || incomeOrExpense) {
        dtpfrom->setDate(QDate::currentDate());
        dtpto->setDate(QDate::currentDate());
    } else {
        dtpfrom->setDate(m_st.gdtFrDate);
        dtpto->setDate(mdlDate::TodayInYear(m_st));
    }
    resize(506, 419);
}

QStringList CashRegisterWindow::headerTypes() const
{
    if (m_kind == Kind::Deposit || m_kind == Kind::Withdrawal)
        return {QStringLiteral("BANK")};
    return {QStringLiteral("CASH"), QStringLiteral("BANK")};
}

// Clearing an editable combo box wipes its edit text too, so "All" is written after clear(). The
// same word reaches the report title through cmdOk_Click.
void CashRegisterWindow::chooseAll(QLineEdit* code, QComboBox* name)
{
    code->clear();
    code->setEnabled(false);
    name->clear();
    name->setEditText(kAll);
    name->setEnabled(false);
}

// The names are read afresh at each switch to Selected. When the read fails the list stays empty,
// but both boxes are enabled and a name can still be typed.
void CashRegisterWindow::chooseSelected(QLineEdit* code, QComboBox* name, const QStringList& groupTypes)
{
    code->clear();
    code->setEnabled(true);
    name->clear();
    name->setEnabled(true);
    QStringList names;
    ErrorBox::guardStep(QStringLiteral("(Option Selected) "),
                        [&] { names = CashRegisters::AccountNames(*m_st.gcnMst, m_st.gintNewId, groupTypes); });
    // addItems makes the first name current, which would look like a chosen account beside an
    // empty code. The two resets leave the name blank.
    name->addItems(names);
    name->setCurrentIndex(-1);
    name->setEditText(QString());
}

// False sends the focus back to the code box. A blank code is accepted here and blanks the name
// with it; a blank header account is refused later, by cmdOk_Click.
bool CashRegisterWindow::validateCode(QLineEdit* code, QComboBox* name, const QStringList& groupTypes)
{
    const QString text = code->text();
    if (text.trimmed().isEmpty()) {
        name->setEditText(QString());
        return true;
    }
    if (!isNumeric(text)) {
        Msg::show({QStringLiteral("Validation message"), QStringLiteral("Please enter the numeric code."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    QString found;
    // A failed read says nothing about the code, so the answer is true and the user is not held in
    // the box. The name keeps the text it had.
    if (!ErrorBox::guardStep(QStringLiteral("(Account Validating) "), [&] {
            found = CashRegisters::NameOfCode(*m_st.gcnMst, m_st.gintNewId, qRound64(LibFun01::Val(text)), groupTypes);
        }))
        return true;
    if (found.isEmpty()) {
        information(QStringLiteral("Could not find name corresponding to ") + text);
        return false;
    }
    name->setEditText(found);
    return true;
}

// The reverse of validateCode: the name is looked up and its account id becomes the code, so id 57
// puts "57" in the code box. Id 0 means no such name; the code is then left as it was and the
// focus goes back.
bool CashRegisterWindow::validateName(QComboBox* name, QLineEdit* code)
{
    const QString text = name->currentText();
    if (text.trimmed().isEmpty()) {
        code->clear();
        return true;
    }
    long long id = 0;
    if (!ErrorBox::guardStep(QStringLiteral("(Account Validating) "),
                             [&] { id = BillWiseRun::FindAccountByName(*m_st.gcnMst, m_st.gintNewId, text); }))
        return true;
    if (id == 0) {
        information(QStringLiteral("Could not find name ") + text);
        return false;
    }
    code->setText(QString::number(id));
    return true;
}

void CashRegisterWindow::addAccountFrame(QGroupBox* frame, QRadioButton* all, QRadioButton* selected, QLineEdit* code,
                                         QComboBox* name)
{
    auto* rows = new QVBoxLayout(frame);
    // The two options come as a pair: once all is given, selected is used without a test of its
    // own.
    if (all) {
        auto* opts = new QHBoxLayout;
        opts->addWidget(all);
        opts->addWidget(selected);
        rows->addLayout(opts);
    }
    auto* boxes = new QHBoxLayout;
    // The stretch factors share the width one to three, so the name gets about three times the
    // room of the code.
    boxes->addWidget(code, 1);
    boxes->addWidget(name, 3);
    rows->addLayout(boxes);
    body()->addWidget(frame);
}

void CashRegisterWindow::wireAccount(QRadioButton* all, QRadioButton* selected, QLineEdit* code, QComboBox* name,
                                     const std::function<QStringList()>& groupTypes)
{
    if (all) {
        // setChecked does not emit clicked, so the starting state has to be put in place by
        // calling chooseAll directly.
        all->setChecked(true);
        chooseAll(code, name);
        connect(all, &QRadioButton::clicked, this, [this, code, name] { chooseAll(code, name); });
        connect(selected, &QRadioButton::clicked, this,
                [this, code, name, groupTypes] { chooseSelected(code, name, groupTypes()); });
    } else {
        chooseSelected(code, name, groupTypes());
    }
    // The lambdas hold their own copy of groupTypes, since the parameter is a reference that may
    // end with this call. editingFinished comes on Enter as well as when the focus leaves, and
    // setFocus returns the user to the rejected box.
    connect(code, &QLineEdit::editingFinished, this, [this, code, name, groupTypes] {
        if (!validateCode(code, name, groupTypes()))
            code->setFocus();
    });
    connect(name->lineEdit(), &QLineEdit::editingFinished, this, [this, code, name] {
        if (!validateName(name, code))
            name->setFocus();
    });
}

bool CashRegisterWindow::txtaccount_Validate() { return validateCode(txtaccount, cboAccount, headerTypes()); }

bool CashRegisterWindow::cboAccount_Validate() { return validateName(cboAccount, txtaccount); }

// Registers without a line frame have null line boxes; there is nothing to check then, and the
// answer is true.
bool CashRegisterWindow::txtlineaccount_Validate()
{
    return txtlineaccount ? validateCode(txtlineaccount, cbolineaccount, {}) : true;
}

bool CashRegisterWindow::cbolineaccount_Validate()
{
    return cbolineaccount ? validateName(cbolineaccount, txtlineaccount) : true;
}

CashRegisters::Ask CashRegisterWindow::ask() const
{
    CashRegisters::Ask a;
    a.kind = m_kind;
    a.from = dtpfrom->date();
    a.to = dtpto->date();
    // Header account 0 stands for all accounts: Selected with code 12 gives 12, All gives 0.
    // Without the options the code box is always read.
    const bool selected = !optall || optselected->isChecked();
    a.headerAct = selected ? qRound64(LibFun01::Val(txtaccount->text())) : 0;
    a.lineSelected = optlineselected && optlineselected->isChecked();
    a.lineAct = a.lineSelected ? qRound64(LibFun01::Val(txtlineaccount->text())) : 0;
    // The number comes from the item's data, so "List - 2" gives 2. It is 0 in the other kinds,
    // when no list is chosen and on the server back end.
    a.depositList = cmbList && cmbList->currentIndex() >= 0 && !serverBackEnd() ? cmbList->currentData().toInt() : 0;
    a.newId = m_st.gintNewId;
    a.oldId = m_st.gintOldId;
    a.sttsId = m_st.gstrSttsId;
    return a;
}

void CashRegisterWindow::cmdOk_Click()
{
    const bool selected = !optall || optselected->isChecked();
    // Both boxes are tested because a validator that meets a read error lets the focus go, which
    // can leave one of the pair blank.
    if (selected && (txtaccount->text().trimmed().isEmpty() || cboAccount->currentText().trimmed().isEmpty())) {
        information(QStringLiteral("Invalid selection"));
        return;
    }
    if (!checkPeriod())
        return;
    if (!prepareRequest())
        return;
    const CashRegisters::Ask a = ask();
    const CashRegisters::Member& m = CashRegisters::MemberOf(m_kind);
    if (!m.groupType.isEmpty()) {
        // The report reaches the accounts' group types through the year's copies.
        if (!ErrorBox::guardStep(QStringLiteral("(Ok Click) "), [&] { OpeningBalances::CopyAccountsToYear(m_st); }))
            return;
        // This is reached after a successful copy, so a failed one leaves Ok usable for another
        // try. Nothing in this class enables the button again.
        if (m_oneReport)
            cmdOk->setEnabled(false);
    }
    Cr.setSelectionFormula(CashRegisters::SelectionFormula(a));
    setCompanyFormulas();
    // The title is passed as formula text and needs its single quotes: a title of Receipts becomes
    // RptTitle= 'Receipts'.
    Cr.setFormula(5, QStringLiteral("RptTitle= '") + CashRegisters::Title(a, cboAccount->currentText()) +
                         QLatin1Char('\''));
    // A database may be listed more than once. A plain receipt register passes three entries, the
    // year's file twice and the master once; a group type or a deposit list adds the master again,
    // making four.
    QList<QString> files{m_st.gstrYearDb, m_st.gstrYearDb, m_st.gstrMstDb};
    if (!m.groupType.isEmpty())
        files << m_st.gstrMstDb;
    else if (a.depositList > 0)
        files << m_st.gstrMstDb;
    // optSortNo is null outside receipts, so it has to be tested before isChecked().
    runReport(CashRegisters::ReportFile(a, optSortNo && optSortNo->isChecked(), serverBackEnd()), files);
}

// The six windows supply nothing but their kind; the differences come from the member table and
// the tests on m_kind above.
frmRcptRegRpt::frmRcptRegRpt(AppState& st, QWidget* parent) : CashRegisterWindow(st, parent, Kind::Receipt) {}
frmPayRegRpt::frmPayRegRpt(AppState& st, QWidget* parent) : CashRegisterWindow(st, parent, Kind::Payment) {}
frmCshDepRegRpt::frmCshDepRegRpt(AppState& st, QWidget* parent) : CashRegisterWindow(st, parent, Kind::Deposit) {}
frmCshWthRegRpt::frmCshWthRegRpt(AppState& st, QWidget* parent) : CashRegisterWindow(st, parent, Kind::Withdrawal) {}
frmIncoRpt::frmIncoRpt(AppState& st, QWidget* parent) : CashRegisterWindow(st, parent, Kind::Income) {}
frmExpeRpt::frmExpeRpt(AppState& st, QWidget* parent) : CashRegisterWindow(st, parent, Kind::Expense) {}
