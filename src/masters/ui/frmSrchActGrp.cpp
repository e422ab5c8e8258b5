/*
 * Loads the account groups into the shared master search dialog during construction, so a group
 * added later appears only after another call of FillGroupList.
 */
#include "masters/ui/frmSrchActGrp.h"

#include "core/ui/ErrorBox.h"
#include "masters/AccountData.h"
#include "masters/ui/MastersUi.h"

frmSrchActGrp::frmSrchActGrp(AppState& st, QLineEdit* txtGrpName, QLineEdit* txtGrpCode, QWidget* parent)
    : MasterSearchDialog(st, QStringLiteral("frmSrchActGrp"),
                         {QStringLiteral("Act Group Name"), QStringLiteral("Code"), QStringLiteral("GrpId")},
                         txtGrpName, txtGrpCode, parent)
{
    setWindowTitle(QStringLiteral("Search Account Group"));
    FillGroupList();
}

void frmSrchActGrp::FillGroupList()
{
    QList<Line> lines;
    ErrorBox::guard(QStringLiteral("Populating"), [&] {
        // The values follow the order of the headings given to the base class; only the name is
        // trimmed here.
        for (const AccountGroup& g : AccountData::Groups(*m_st.gcnMst, m_st.gintNewId))
            lines.append({g.ActGrpName.trimmed(), g.ActGrpCode, g.ActGrpId});
    });
    fill(lines);
}
