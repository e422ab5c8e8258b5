#include "sales/ui/ProductDialogs.h"

#include "masters/ui/FrmProductAddMaster.h"
#include "masters/ui/LookupParents.h"
#include "masters/ui/frmSelectPrd.h"
#include "core/ui/TypedAhead.h"

#include <QComboBox>
#include <QLineEdit>

namespace ProductDialogs {

namespace {
ProductChoice::Chosen chosenOf(const PrdSelParent& p)
{
    return {p.lngSelPrdId, p.strselPrdName, p.strSelPrdCode, p.lngSelUnitId};
}
}  // namespace

ProductChoice::Chosen Pick(AppState& st, QWidget* parent, const QString& seed)
{
    PrdSelParent picked;
    frmSelectPrd dlg(st, parent);
    dlg.frmParent = &picked;
    dlg.txtPrdSel->setText(seed);
    TypedAhead::exec(dlg, dlg.txtPrdSel);
    return chosenOf(picked);
}

ProductChoice::Chosen Add(AppState& st, QWidget* parent, const QStringList& parts, const QString& name)
{
    PrdSelParent added;
    FrmProductAddMaster dlg(st, parent);
    dlg.frmParent = &added;
    dlg.blnentrPur = 1;
    QComboBox* lists[] = {dlg.cmbPrd1, dlg.cmbPrd2, dlg.cmbPrd3, dlg.cmbPrd4, dlg.cmbPrd5};
    for (int i = 0; i < parts.size() && i < 5; ++i) {
        lists[i]->clear();
        lists[i]->addItem(parts[i]);
        lists[i]->setCurrentIndex(0);
        if (lists[i]->isEditable())
            lists[i]->setEditText(parts[i]);
    }
    dlg.TxtName->setText(name);
    dlg.exec();
    return chosenOf(added);
}

ProductChoice::Dialogs Make(AppState& st, QWidget* parent, std::function<void(const QString&)> showNote)
{
    ProductChoice::Dialogs d;
    d.pickProduct = [&st, parent](const QString& seed) { return Pick(st, parent, seed); };
    d.addProduct = [&st, parent](const QStringList& parts, const QString& name) {
        return Add(st, parent, parts, name);
    };
    d.showNote = std::move(showNote);
    return d;
}

}  // namespace ProductDialogs
