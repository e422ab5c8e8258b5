/*
 * One window class serves three registers, told apart by the kind that the table pairs with a
 * window name. The kind decides whether areas or salesmen are listed, which messages appear and
 * whether work rows are needed. On Ok the dates are checked first, then the chosen name, then the
 * short register's work rows are filled, and last the job runs on what choice() returns.
 * lngTAreaId links these steps: the fill sets it, choice() passes it on, and m_run holds the
 * function that deletes the rows under it.
 */
#include "reports/ui/AreaRegisterWindow.h"

#include "core/KindRows.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

using MisRegisters::AreaRegister;

namespace {

struct Register {
    AreaRegister kind;
    const char* name;
};

const Register registers[] = {
    {AreaRegister::AreaWise, "RptPhAreaWse"},
    {AreaRegister::AreaWiseShort, "RptPhAreaWseShort"},
    {AreaRegister::SalesmanWise, "RptPhSManWse"},
};

}  // namespace

// lngTAreaId is declared before m_run, so it is already 0 when m_run is built from it.
AreaRegisterWindow::AreaRegisterWindow(AppState& st, AreaRegister reg, const OpenRequest& req, QWidget* parent)
    : RegisterWindow(st, req, parent, QString::fromLatin1(KindRows::rowOf(registers, reg).name),
                     QStringLiteral("Sales Man wise Report"), destinationOptions()),
      m_reg(reg), m_run(lngTAreaId, [&st](long long id) {
          if (st.gcnDatWk)
              MisRegisters::DeleteAreaRun(*st.gcnDatWk, id);
      })
{
    const bool area = reg != AreaRegister::SalesmanWise;
    RegisterLists::Items items;
    ErrorBox::guard(QStringLiteral("(PopCombo) "),
                    [&] { items = area ? RegisterLists::Areas(st) : RegisterLists::Salesmen(st); });
    // The lookup runs after the constructor has returned, so it copies area; st is held by
    // reference and must outlive the window.
    addSelection(
        QStringLiteral("Sales Man"), items,
        [&st, area](const QString& n) {
            return area ? RegisterLists::AreaByName(st, n) : RegisterLists::SalesmanByName(st, n);
        },
        area ? QStringLiteral("Area Name does not found") : QStringLiteral("SalesMan Name does not found"), true);
    lblRpt->setVisible(reg != AreaRegister::AreaWise);
}

void AreaRegisterWindow::registerKinds()
{
    for (const Register& r : registers)
        WindowRegistry::addKind<AreaRegisterWindow>(QString::fromLatin1(r.name), r.kind);
}

MisRegisters::AreaChoice AreaRegisterWindow::choice() const
{
    auto c = kindChoice<MisRegisters::AreaChoice>();
    c.reg = m_reg;
    // A positive tag from the selection wins. Otherwise the current list entry's own id is taken,
    // and 0 when the list has no current entry, which cmdOk_Click refuses.
    if (OptSelected->isChecked())
        c.id = selectedTag() > 0                  ? selectedTag()
               : CmbSelected->currentIndex() >= 0 ? CmbSelected->currentData().toLongLong()
                                                  : 0;
    c.runId = lngTAreaId;
    return c;
}

void AreaRegisterWindow::cmdOk_Click()
{
    if (!checkDates(YearCheck::Common))
        return;
    if (OptSelected->isChecked() && choice().id <= 0) {
        Msg::validation(m_reg == AreaRegister::SalesmanWise ? QStringLiteral("Please Select the Sales Man name.")
                                                            : QStringLiteral("Please Select the Area name."));
        CmbSelected->setFocus();
        return;
    }
    // The fill must come before the job, because choice() copies lngTAreaId. It is handed the
    // previous run's id and returns the one to use from now on. If it fails, no report is run.
    if (m_reg == AreaRegister::AreaWiseShort && !ErrorBox::guard(QStringLiteral("(Printing) "), [&] {
            lngTAreaId = MisRegisters::FillAreaRun(m_st, *m_st.gcnDatWk, docKind(), lngTAreaId);
        }))
        return;
    runJob(MisRegisters::Area(m_st, choice()));
}

void AreaRegisterWindow::closeEvent(QCloseEvent* e)
{
    m_run.close(QStringLiteral("Unload"));
    RegisterWindow::closeEvent(e);
}
