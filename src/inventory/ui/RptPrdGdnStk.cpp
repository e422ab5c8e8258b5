#include "inventory/ui/RptPrdGdnStk.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using WindowBuild::named;

RptPrdGdnStk::RptPrdGdnStk(AppState& st, QWidget* parent)
    : StockReportFrame(st, parent, QStringLiteral("RptPrdGdnStk"), QStringLiteral("Product Stock"),
                       GodownStock::Table())
{
    auto* root = new QVBoxLayout(this);
    dtpFrDt = WindowBuild::dateField(this, QStringLiteral("dtpFrDt"));
    dtpToDt = WindowBuild::dateField(this, QStringLiteral("dtpToDt"));
    dtpFrDt->setDate(m_st.gdtFrDate);
    dtpToDt->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From Date :"), dtpFrDt);
    dates->addRow(QStringLiteral("To Date :"), dtpToDt);
    root->addLayout(dates);
    for (DateField* d : {dtpFrDt, dtpToDt})
        connect(d, &QLineEdit::editingFinished, this, [this, d] { clampDate(d); });

    auto* kind = new QGroupBox(QStringLiteral("Report"), this);
    OptPrdGr = named<QRadioButton>(kind, QStringLiteral("OptPrdGr"), QStringLiteral("Product Wise Godown Stock"));
    OptGdnGr = named<QRadioButton>(kind, QStringLiteral("OptGdnGr"), QStringLiteral("Godown Wise Product Stock"));
    auto* kindRow = new QHBoxLayout(kind);
    kindRow->addWidget(OptPrdGr);
    kindRow->addWidget(OptGdnGr);
    OptGdnGr->setChecked(true);
    root->addWidget(kind);

    QList<QPair<long long, QString>> groups;
    ErrorBox::guardStep(QStringLiteral("Populating "), [&] { groups = StockValuation::SubGroups(m_st); });
    const ChoiceFrame grp = choiceFrame(QStringLiteral("Product Group"), QStringLiteral("OptPrd0"),
                                        QStringLiteral("OptPrd1"), QStringLiteral("cmbPrdGrp"), groups, &m_prdGrpId);
    OptPrd0 = grp.all;
    OptPrd1 = grp.sel;
    cmbPrdGrp = grp.list;
    root->addWidget(grp.frame);
    root->addWidget(godownFrame());
    addUnit(root);

    auto* val = new QGroupBox(QStringLiteral("Calculate Value By"), this);
    auto* valCol = new QVBoxLayout(val);
    const QStringList bases{QStringLiteral("Last Purchase Rate"), QStringLiteral("Last Sales Rate"),
                            QStringLiteral("As Per Master Purchase Rate"), QStringLiteral("As Per Master Sales Rate")};
    for (int i = 0; i < bases.size(); ++i) {
        OptVal << named<QRadioButton>(val, QStringLiteral("OptVal%1").arg(i), bases.at(i));
        valCol->addWidget(OptVal.constLast());
    }
    OptVal.constFirst()->setChecked(true);
    root->addWidget(val);

    QGroupBox* dest = destinationFrame();
    optScreen->setObjectName(QStringLiteral("OptDest0"));
    optPrinter->setObjectName(QStringLiteral("OptDest1"));
    optFile->setObjectName(QStringLiteral("OptDest2"));
    root->addWidget(dest);
    txtFileName = named<QLineEdit>(this, QStringLiteral("txtFileName"));
    auto* fileRow = new QFormLayout;
    fileRow->addRow(QStringLiteral("File Name :"), txtFileName);
    root->addLayout(fileRow);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    addButtons(root, QStringLiteral("cmdClose"), QStringLiteral("C&lose"));
    cmdClose = cmdCancel;
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    resize(558, 520);
}

bool RptPrdGdnStk::cmbPrdGrp_Validate()
{
    const QString name = cmbPrdGrp->currentText();
    if (name.trimmed().isEmpty()) {
        m_prdGrpId = 0;
        return true;
    }
    long long id = 0;
    ErrorBox::guardStep(QStringLiteral("Validating "), [&] { id = StockValuation::SubGroupByName(m_st, name); });
    m_prdGrpId = id;
    if (id > 0)
        return true;
    Msg::show({QStringLiteral("validation Message"), QStringLiteral("Product Group Name not found."),
               Msg::Icon::Information});
    cmbPrdGrp->setFocus();
    return false;
}

bool RptPrdGdnStk::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbPrdGrp) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Apostrophe)
            return true;
        if (event->type() == QEvent::FocusOut && cmbPrdGrp->isEnabled() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {cmbPrdGrp}) && !cmbPrdGrp_Validate())
            QTimer::singleShot(0, cmbPrdGrp, [this] { cmbPrdGrp->setFocus(); });
    }
    return StockReportFrame::eventFilter(watched, event);
}

bool RptPrdGdnStk::Validating()
{
    if (cmbPrdGrp->isEnabled() && cmbPrdGrp->isAncestorOf(QApplication::focusWidget()) && !cmbPrdGrp_Validate())
        return false;
    if (CboGdn->isEnabled() && !CboGdn_Validate())
        return false;
    if (!mdlDate::IsValidDate(m_st, dtpFrDt->date()) || !mdlDate::IsValidDate(m_st, dtpToDt->date()))
        return false;
    if (dtpFrDt->date() > dtpToDt->date()) {
        Msg::show({QString(), QStringLiteral("From Date Should not be Greater than To Date"), Msg::Icon::None});
        return false;
    }
    if (OptPrd1->isChecked() && m_prdGrpId == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select product group"),
                   Msg::Icon::Information});
        cmbPrdGrp->setFocus();
        return false;
    }
    if (OptGdn1->isChecked() && gdnId() == 0) {
        Msg::show({QStringLiteral("Message.."), QStringLiteral("Please select Godown"), Msg::Icon::Information});
        CboGdn->setFocus();
        return false;
    }
    return true;
}

GodownStock::Choice RptPrdGdnStk::choice() const
{
    int basis = 0;
    for (int i = 0; i < OptVal.size(); ++i)
        if (OptVal.at(i)->isChecked())
            basis = i;
    return {.frDate = dtpFrDt->date(),
            .toDate = dtpToDt->date(),
            .prdGrpId = OptPrd1->isChecked() ? m_prdGrpId : 0,
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex(),
            .basis = StockValuation::Basis(basis),
            .byGodown = OptGdnGr->isChecked()};
}

bool RptPrdGdnStk::PopStkMntGdn()
{
    QList<GodownStock::Row> rows;
    if (!ErrorBox::guardStep(QStringLiteral("Populating "), [&] { rows = GodownStock::Build(m_st, choice()); }))
        return false;
    PrgBar->setMaximum(std::max<qsizetype>(1, rows.size()));
    PrgBar->setValue(int(rows.size()));
    return replaceRun(QStringLiteral("Populating "), GodownStock::Rows(rows));
}

void RptPrdGdnStk::cmdOk_Click()
{
    if (!Validating())
        return;
    PrgBar->show();
    const bool built = PopStkMntGdn();
    PrgBar->hide();
    if (!built || !startRequest(txtFileName))
        return;
    setCompanyFormulas();
    cr.setFormula(6, QStringLiteral("DateRange= 'From ") + dtpFrDt->date().toString(QStringLiteral("dd-MM-yyyy")) +
                         QStringLiteral(" To ") + dtpToDt->date().toString(QStringLiteral("dd-MM-yyyy")) +
                         QLatin1Char('\''));
    setReportFile(OptGdnGr->isChecked() ? QStringLiteral("RptGdnPrdStk") : QStringLiteral("RptPrdGdnStk"),
                  m_st.gintSqlType != 1, {m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb});
    cr.runAndReport();
    PrgBar->setMaximum(1);
}
