/*
 * Lists the bills of one party at a time for a period and a register kind, and steps through the
 * parties or prints them all. Open() calls SetColumns() before OpenParties(), because the latter
 * reads by the m_kind that SetColumns() sets. OpenParties() fills m_parties and puts m_pos on the
 * first party; the two step buttons then move m_pos and pass the party's id to ShowParty(). When
 * the printer is chosen, PrintParties() walks the same list instead. The stored run behind an
 * all-parties list is deleted when the window closes, or else in the destructor.
 */
#include "reports/ui/frmPhPrtyWseSQL.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "reports/ui/RptPhPrtyWse.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kStep = QStringLiteral("Loding");

void untitledBox(const QString& text) { Msg::show({QString(), text}); }

}  // namespace

frmPhPrtyWseSQL::Choice frmPhPrtyWseSQL::ChoiceOf(const RptPhPrtyWse& w)
{
    Choice c;
    c.from = w.DTPFrDt->date();
    c.to = w.DTPToDt->date();
    c.allParties = w.OptAll->isChecked();
    // Only a party chosen from the list counts; a typed name leaves none.
    if (w.CmbSelected->currentIndex() > 0)
        c.partyId = w.CmbSelected->currentData().toLongLong();
    c.toPrinter = w.optPrinter->isChecked();
    return c;
}

frmPhPrtyWseSQL::frmPhPrtyWseSQL(AppState& st, QWidget* parent)
    : ReportListWindow(st, parent, Qt::Window, QStringLiteral("frmPhPrtyWseSQL"), QStringLiteral("Form1"),
                       QStringLiteral("lvwName"), PrintChoice::Modes, true)
{
    // These members are aliases: the widgets come from the base class, and the new object names
    // let them be found as this window's own.
    lbltitle = lblHdng;
    lbltitle->setObjectName(QStringLiteral("lbltitle"));
    lblParty = lblHead2;
    lblParty->setObjectName(QStringLiteral("lblParty"));
    lvwName = list();
    OptTxtMode = optText;
    OptTxtMode->setObjectName(QStringLiteral("OptTxtMode"));
    OptGrphMode = optWin;
    OptGrphMode->setObjectName(QStringLiteral("OptGrphMode"));
    if (auto* frame = qobject_cast<QGroupBox*>(optText->parentWidget()))
        frame->setTitle(QStringLiteral("Print Options"));
    cmdCSV->hide();
    cmdClose->setText(QStringLiteral("&Close"));
    btnPre = WindowBuild::button(this, QStringLiteral("&Previous"), QStringLiteral("btnPre"));
    btnNext = WindowBuild::button(this, QStringLiteral("&Next"), QStringLiteral("btnNext"));
    addToBottom(btnPre);
    addToBottom(btnNext);
    // With neither mode chosen the print does nothing.
    disconnect(cmdPrint, nullptr, this, nullptr);
    // The disconnect above removes every earlier connection from this button to this window, so no
    // click gets past the mode check.
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (OptTxtMode->isChecked() || OptGrphMode->isChecked())
            cmdPrint_Click();
    });
    connect(btnPre, &QPushButton::clicked, this, &frmPhPrtyWseSQL::btnPre_Click);
    connect(btnNext, &QPushButton::clicked, this, &frmPhPrtyWseSQL::btnNext_Click);
    resize(940, 580);
}

frmPhPrtyWseSQL::~frmPhPrtyWseSQL()
{
    // Finds a run left over when the window is destroyed without closing, or when the delete in
    // closeEvent() failed.
    if (m_runId > 0)
        ErrorBox::guardStep(QStringLiteral("Unload"), [&] { PartyWiseList::DeleteRun(m_st, m_runId); });
}

void frmPhPrtyWseSQL::closeEvent(QCloseEvent* e)
{
    // The run's parties go with the window.
    if (m_runId > 0 && ErrorBox::guardStep(QStringLiteral("Unload"), [&] { PartyWiseList::DeleteRun(m_st, m_runId); }))
        m_runId = 0;
    ReportListWindow::closeEvent(e);
}

// intDecide has to be set before the call, as SetColumns() takes the kind from it and the choice
// does not carry it.
void frmPhPrtyWseSQL::Open(const Choice& c)
{
    m_toPrinter = c.toPrinter;
    intPrtyOpt = c.allParties ? 1 : 0;
    btnPre->setVisible(c.allParties);
    btnNext->setVisible(c.allParties);
    lngPrtyId = c.partyId;
    m_from = c.from;
    m_to = c.to;
    lbltitle->clear();
    SetColumns();
    OpenParties();
    if (m_toPrinter)
        PrintParties();
}

void frmPhPrtyWseSQL::SetColumns()
{
    m_kind = PartyWiseList::KindOf(intDecide);
    setColumns(PartyWiseList::Columns(m_kind));
    lbltitle->setText(PartyWiseList::Title(m_kind, m_from, m_to));
}

void frmPhPrtyWseSQL::OpenParties()
{
    m_parties.clear();
    m_pos = -1;
    ErrorBox::guardStep(kStep, [&] {
        if (intPrtyOpt == 1) {
            // The former run id goes in and the new one comes back; 0 means nothing was collected,
            // and m_parties then stays empty.
            m_runId = PartyWiseList::CollectParties(m_st, m_kind.docId, m_from, m_to, m_runId);
            if (m_runId == 0)
                untitledBox(QStringLiteral("No Record found"));
            else
                m_parties = PartyWiseList::Parties(m_st, m_runId);
        } else {
            m_parties = PartyWiseList::Parties(m_st, 0, lngPrtyId);
        }
    });
    if (m_parties.isEmpty()) {
        untitledBox(QStringLiteral("No data found"));
        return;
    }
    m_pos = 0;
    if (!m_toPrinter)
        ShowParty(m_parties.first().id);
}

void frmPhPrtyWseSQL::ShowParty(long long actId)
{
    QString name;
    QList<PartyWiseList::Bill> bills;
    ErrorBox::guardStep(kStep, [&] {
        for (const PartyWiseList::Party& p : m_parties)
            if (p.id == actId)
                name = p.name;
        bills = PartyWiseList::Bills(m_st, m_kind.docId, m_from, m_to, actId);
    });
    showRows(name, bills);
}

void frmPhPrtyWseSQL::showRows(const QString& name, const QList<PartyWiseList::Bill>& bills)
{
    lblParty->setText(name);
    const QList<QStringList> rows = PartyWiseList::Rows(m_kind, bills);
    fill(kStep, [&] {
        QList<Row> out;
        for (const QStringList& cells : rows) {
            Row r;
            r.cells = cells;
            out << r;
        }
        return out;
    });
}

// m_pos may rest one past the end. With 3 parties and the third shown, a click moves it from 2 to
// 3 and shows the box while the list stays; the next click finds 3, puts it back to 2 and shows
// the box again.
void frmPhPrtyWseSQL::btnNext_Click()
{
    if (m_parties.isEmpty())
        return;
    if (m_pos >= m_parties.size()) {
        m_pos = m_parties.size() - 1;
        untitledBox(QStringLiteral("Last Party"));
        return;
    }
    ++m_pos;
    if (m_pos >= m_parties.size()) {
        untitledBox(QStringLiteral("Last Party"));
        return;
    }
    ShowParty(m_parties.at(m_pos).id);
}

// Mirror of btnNext_Click(): from the first party m_pos goes to -1 and the list stays, and the
// next click sets it back to 0 before anything is indexed with it.
void frmPhPrtyWseSQL::btnPre_Click()
{
    if (m_parties.isEmpty())
        return;
    if (m_pos < 0) {
        m_pos = 0;
        untitledBox(QStringLiteral("First party"));
        return;
    }
    --m_pos;
    if (m_pos < 0) {
        untitledBox(QStringLiteral("First Party"));
        return;
    }
    ShowParty(m_parties.at(m_pos).id);
}

void frmPhPrtyWseSQL::PrintParties()
{
    // Every party's bills come from one read; each party prints in the
    // mode chosen, text when none is (the hidden window has no choice).
    QHash<long long, QList<PartyWiseList::Bill>> byParty;
    // Party id 0 asks for the bills of every party; a failed read ends here, before anything is
    // printed.
    if (!ErrorBox::guardStep(kStep, [&] {
            byParty = PartyWiseList::BillsByParty(
                PartyWiseList::Bills(m_st, m_kind.docId, m_from, m_to, intPrtyOpt == 1 ? 0 : lngPrtyId));
        }))
        return;
    if (!OptTxtMode->isChecked() && !OptGrphMode->isChecked())
        OptTxtMode->setChecked(true);
    // A party without bills gets an empty list from value() and is still printed. The loop leaves
    // m_pos at size(), the past-the-last state that btnNext_Click() knows.
    for (m_pos = 0; m_pos < m_parties.size(); ++m_pos) {
        const PartyWiseList::Party& p = m_parties.at(m_pos);
        showRows(p.name, byParty.value(p.id));
        printShown();
    }
}

void frmPhPrtyWseSQL::printShown() { mdlKVWLvwPrnt::Printing(m_st, report(), OptTxtMode->isChecked() ? 0 : 1, 0); }
