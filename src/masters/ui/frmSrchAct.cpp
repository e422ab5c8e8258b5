/*
 * Loads the company's accounts into the shared master search dialog; they are read once, while the
 * dialog is built, and again only if FillAccountList is called.
 */
#include "masters/ui/frmSrchAct.h"

#include "core/ui/ErrorBox.h"
#include "masters/AccountData.h"
#include "masters/ui/MastersUi.h"

frmSrchAct::frmSrchAct(AppState& st, QLineEdit* txtActName, QLineEdit* txtActCode, QWidget* parent)
    : MasterSearchDialog(st, QStringLiteral("frmSrchAct"),
                         {QStringLiteral("Act Name"), QStringLiteral("Code"), QStringLiteral("ActId")}, txtActName,
                         txtActCode, parent)
{
    setWindowTitle(QStringLiteral("Search Accounts"));
    FillAccountList();
}

void frmSrchAct::FillAccountList()
{
    QList<Line> lines;
    ErrorBox::guardStep(QStringLiteral("Populating "), [&] {
        // Name, code and id must keep the order of the headings given to the base class.
        for (const AccountRow& a : AccountData::SearchList(*m_st.gcnMst, m_st.gintNewId))
            lines.append({a.name, a.code, a.id});
    });
    fill(lines);
}
