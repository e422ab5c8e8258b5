#include "tax/ui/TaxWindows.h"

#include "core/ui/WindowRegistry.h"
#include "tax/Gstr1Worksheet.h"
#include "tax/ui/Gstr3BList.h"
#include "masters/ui/FrmProductMaster.h"
#include "tax/ui/RptGST.h"
#include "tax/ui/RptLvTaxDetail.h"
#include "tax/ui/RptNewTax.h"
#include "tax/ui/rptTaxReportNew.h"
#include "tax/ui/TaxRegisterWindows.h"
#include "tax/ui/frmPrdTax.h"
#include "tax/ui/frmSetLBT.h"
#include "tax/ui/rptLBT.h"

#include <QComboBox>
#include <QLineEdit>

namespace TaxWindows {

namespace {

QString modelGroup(GstRegister::Group g)
{
    switch (g) {
    case GstRegister::Group::Std: return QStringLiteral("STD");
    case GstRegister::Group::Amber: return QStringLiteral("AMBER");
    case GstRegister::Group::Retail: return QStringLiteral("RETAIL");
    case GstRegister::Group::Wip: return QStringLiteral("WIP");
    case GstRegister::Group::None: break;
    }
    return {};
}

void showGstr3B(AppState& st, const GstReturnChoice& c)
{
    Gstr3B::Params p;
    p.from = c.from;
    p.to = c.to;
    p.modelGroup = modelGroup(c.group);
    p.sectionGdnId = c.sectionId;
    p.sectionText = c.sectionName;
    p.taxSystem1 = c.intTaxSystem1;
    p.taxSystem2 = c.intTaxSystem2;
    Gstr3BList::ShowGSTR3B(st, p, nullptr);
}

void exportGstr1(AppState& st, const GstReturnChoice& c)
{
    Gstr1Worksheet::Params p;
    p.from = c.from;
    p.to = c.to;
    p.modelCode = c.modelCode;
    for (const QString& id : c.salesDocIds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        p.salesDocIds << id.trimmed().toInt();
    p.taxSystem1 = c.intTaxSystem1;
    p.taxSystem2 = c.intTaxSystem2;
    p.programFolder = st.installFolder;
    p.caption = c.caption;
    Gstr1Worksheet::Export_To_GST_Offline_Worksheet(st, p);
}

// "Detail" of the tax report dialog: the line-wise register of its request.
void showLineRegister(AppState& st, const TaxReportRequest& r)
{
    LineTaxRegister::Params p;
    p.FrDate = r.FrDate;
    p.ToDate = r.ToDate;
    p.intOptType = r.intOptType;
    p.lngPartyId = r.lngPartyId;
    p.strPartyName = r.strPartyName;
    RptLvTaxDetail::Show(st, p, r.ParantForm);
}

// "Custom" of the tax report dialog: the register of one tax type and rate.
void showCustomRegister(AppState& st, const TaxReportRequest& r)
{
    CustomTaxRegister::Params p;
    p.FrDate = r.FrDate;
    p.ToDate = r.ToDate;
    p.intOptType = r.intOptType;
    p.intDecideCol = r.intDecideCol;
    p.strTaxType = r.strTaxType;
    p.dblTaxPer = r.dblTaxPer;
    if (r.ParantForm) {
        p.taxTypeText = r.ParantForm->cmbTaxType->currentText();
        p.taxPerText = r.ParantForm->txtTaxPer->text();
    }
    RptNewTax::Show(st, p, r.ParantForm);
}

}  // namespace

void registerAll()
{
    WindowRegistry::add<RptGST>(QStringLiteral("RptGST"));
    RptGST::setReturnSteps(&showGstr3B, &exportGstr1);
    WindowRegistry::add<rptTaxReportNew>(QStringLiteral("rptTaxReportNew"));
    rptTaxReportNew::setRegisterSteps(&showLineRegister, &showCustomRegister);
    WindowRegistry::addEach<frmSetLBT, rptLBT, RptTaxAmber, RptTaxRegNew>();
    FrmProductMaster::showPrdTax = [](AppState& st, FrmProductMaster& master) {
        frmPrdTax w(st, master.intId, &master);
        w.exec();
    };
}

}  // namespace TaxWindows
