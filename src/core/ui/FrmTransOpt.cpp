/*
 * Turns ticked document types into two lists of quoted codes held in the shared AppState, one for
 * stock going out and one for stock coming in. The constructor lays out the check boxes and the
 * buttons; nothing is written to the state until Ok runs, which reads the boxes, replaces both
 * lists and then accepts.
 */
#include "core/ui/FrmTransOpt.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/OkCancel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

// The state is kept by reference, so the AppState passed in must outlive the dialog.
FrmTransOpt::FrmTransOpt(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmTransOpt"));
    setWindowTitle(QStringLiteral("Transaction option"));
    auto* grid = new QGridLayout(this);
    // The returned value places the button row at the foot of the grid, so adding a check box
    // needs no change there.
    const int rows =
        WindowBuild::checkGrid(grid, this,
                               {{chkDC, QStringLiteral("chkDC"), QStringLiteral("Delivery Challan")},
                                {chkGRN, QStringLiteral("chkGRN"), QStringLiteral("GRN")},
                                {chkSale, QStringLiteral("chkSale"), QStringLiteral("Sales Invoice")},
                                {chkSalRet, QStringLiteral("chkSalRet"), QStringLiteral("Sales Return")},
                                {chkPur, QStringLiteral("chkPur"), QStringLiteral("Purchase Voucher")},
                                {chkPurRet, QStringLiteral("chkPurRet"), QStringLiteral("Purchase Return")},
                                {chkShort, QStringLiteral("chkShort"), QStringLiteral("Shortage of Stock")},
                                {chkExcess, QStringLiteral("chkExcess"), QStringLiteral("Excess of Stock")},
                                {chkOpStk, QStringLiteral("chkOpStk"), QStringLiteral("Opening Stock")}},
                               2);
    const OkCancel buttons = makeOkCancel(this);
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;
    grid->addLayout(buttons.row, rows, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, &FrmTransOpt::ok);
}

void FrmTransOpt::ok()
{
    // Codes follow the order of the list, not the order of ticking: chkDC and chkPurRet ticked
    // give 'DLCH','PRRT'. With no box ticked the result is an empty string.
    const auto codes = [](std::initializer_list<std::pair<QCheckBox*, const char*>> boxes) {
        QStringList out;
        for (const auto& [box, code] : boxes)
            if (box->isChecked())
                out << QStringLiteral("'%1'").arg(QLatin1String(code));
        return out.join(QLatin1Char(','));
    };
    // Each list is overwritten whole, so nothing of an earlier choice remains. Returns count
    // against their document's direction: a purchase return goes out, a sales return comes in.
    m_st.gstrStkOutTypes = codes({{chkDC, "DLCH"}, {chkSale, "SALE"}, {chkPurRet, "PRRT"}, {chkShort, "SHST"}});
    m_st.gstrStkInTypes = codes({{chkGRN, "MRNS"}, {chkPur, "PURC"}, {chkSalRet, "SLRT"}, {chkExcess, "EXST"}});
    accept();
}
