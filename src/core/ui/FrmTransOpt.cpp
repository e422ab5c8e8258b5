#include "core/ui/FrmTransOpt.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/OkCancel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

FrmTransOpt::FrmTransOpt(AppState& st, QWidget* parent) : QDialog(parent), m_st(st)
{
    setObjectName(QStringLiteral("FrmTransOpt"));
    setWindowTitle(QStringLiteral("Transaction option"));
    auto* grid = new QGridLayout(this);
    int n = 0;
    const auto box = [&](const char* name, const QString& caption) {
        auto* c = WindowBuild::named<QCheckBox>(this, QString::fromLatin1(name), caption);
        grid->addWidget(c, n / 2, n % 2);
        ++n;
        return c;
    };
    chkDC = box("chkDC", QStringLiteral("Delivery Challan"));
    chkGRN = box("chkGRN", QStringLiteral("GRN"));
    chkSale = box("chkSale", QStringLiteral("Sales Invoice"));
    chkSalRet = box("chkSalRet", QStringLiteral("Sales Return"));
    chkPur = box("chkPur", QStringLiteral("Purchase Voucher"));
    chkPurRet = box("chkPurRet", QStringLiteral("Purchase Return"));
    chkShort = box("chkShort", QStringLiteral("Shortage of Stock"));
    chkExcess = box("chkExcess", QStringLiteral("Excess of Stock"));
    chkOpStk = box("chkOpStk", QStringLiteral("Opening Stock"));
    const OkCancel buttons = makeOkCancel(this);
    cmdOk = buttons.ok;
    cmdCancel = buttons.cancel;
    grid->addLayout(buttons.row, (n + 1) / 2, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, &FrmTransOpt::ok);
}

void FrmTransOpt::ok()
{
    const auto codes = [](std::initializer_list<std::pair<QCheckBox*, const char*>> boxes) {
        QStringList out;
        for (const auto& [box, code] : boxes)
            if (box->isChecked())
                out << QStringLiteral("'%1'").arg(QLatin1String(code));
        return out.join(QLatin1Char(','));
    };
    m_st.gstrStkOutTypes = codes({{chkDC, "DLCH"}, {chkSale, "SALE"}, {chkPurRet, "PRRT"}, {chkShort, "SHST"}});
    m_st.gstrStkInTypes = codes({{chkGRN, "MRNS"}, {chkPur, "PURC"}, {chkSalRet, "SLRT"}, {chkExcess, "EXST"}});
    accept();
}
