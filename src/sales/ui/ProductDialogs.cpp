/*
 * Runs the product dialogs modally and turns what each leaves behind into a ProductChoice::Chosen.
 * Pick and Add create a dialog for the call and hand it a PrdSelParent to receive the product,
 * while Select uses one shared dialog and reads the result from its boxes. Make wraps Pick and Add
 * as callbacks.
 */
#include "sales/ui/ProductDialogs.h"

#include "core/LibFun01.h"
#include "masters/ui/FrmPrdSelect.h"
#include "masters/ui/FrmProductAddMaster.h"
#include "masters/ui/LookupParents.h"
#include "masters/ui/frmSelectPrd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace ProductDialogs {

namespace {
ProductChoice::Chosen chosenOf(const PrdSelParent& p)
{
    return {p.lngSelPrdId, p.strselPrdName, p.strSelPrdCode, p.lngSelUnitId};
}
}  // namespace

ProductChoice::Chosen Select(AppState& st, QWidget* window, QTableView* grid, const QString& seed)
{
    FrmPrdSelect& dlg = FrmPrdSelect::shared(st);
    dlg.frmMe = window;
    dlg.fgMe = grid;
    // The shared dialog keeps its boxes between calls. Without the reset, closing it with no
    // choice would give back the id of an earlier product.
    dlg.txtPrdId->setText(QStringLiteral("0"));
    dlg.txtPrd->setText(seed);
    dlg.exec();

    ProductChoice::Chosen c;
    c.prdId = static_cast<long long>(LibFun01::Val(dlg.txtPrdId->text()));
    c.name = dlg.txtPrd->text();
    c.code = dlg.TxtPrdCode->text();
    c.unitId = static_cast<long long>(LibFun01::Val(dlg.TxtUnit1->text()));
    return c;
}

ProductChoice::Chosen Pick(AppState& st, QWidget* parent, const QString& seed)
{
    // Declared before the dialog, which holds a pointer to it, so it is destroyed after the
    // dialog.
    PrdSelParent picked;
    frmSelectPrd dlg(st, parent);
    dlg.frmParent = &picked;
    dlg.txtPrdSel->setText(seed);
    dlg.exec();
    return chosenOf(picked);
}

ProductChoice::Chosen Add(AppState& st, QWidget* parent, const QStringList& parts, const QString& name)
{
    PrdSelParent added;
    FrmProductAddMaster dlg(st, parent);
    dlg.frmParent = &added;
    dlg.blnentrPur = 1;
    QComboBox* lists[] = {dlg.cmbPrd1, dlg.cmbPrd2, dlg.cmbPrd3, dlg.cmbPrd4, dlg.cmbPrd5};
    // At most five parts are used. Three parts fill cmbPrd1 to cmbPrd3 and leave the other two
    // lists as the dialog made them.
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
    // Both callbacks keep a reference to the state and the bare parent pointer, so the two must
    // outlive the returned Dialogs.
    d.pickProduct = [&st, parent](const QString& seed) { return Pick(st, parent, seed); };
    d.addProduct = [&st, parent](const QStringList& parts, const QString& name) {
        return Add(st, parent, parts, name);
    };
    d.showNote = std::move(showNote);
    return d;
}

}  // namespace ProductDialogs
