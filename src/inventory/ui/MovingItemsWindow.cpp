#include "inventory/ui/MovingItemsWindow.h"

#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

MovingItemsWindow::MovingItemsWindow(AppState& st, QWidget* parent, const QString& name, MovingItems::Kind kind)
    : StockReportFrame(st, parent, name, MovingItems::Caption(kind), StockValuation::Table()), m_kind(kind)
{
    auto* root = new QVBoxLayout(this);
    auto* dates = new QFormLayout;
    addDatePair(dates, dtpFrDt, QStringLiteral("dtpFrDt"), QStringLiteral("From Date :"), dtpToDt,
                QStringLiteral("dtpToDt"), QStringLiteral("To Date :"));
    root->addLayout(dates);
    addUnit(root);

    root->addWidget(valueFrame(4));
    root->addWidget(productGroupFrame());
    root->addWidget(godownFrame());

    addDestinationWithFile(root);
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    addCloseButtons(root, QStringLiteral("C&lose"), [this] { cmdOk_Click(); });
    resize(558, 520);
}

MovingItems::Choice MovingItemsWindow::choice() const
{
    return {.kind = m_kind,
            .frDate = dtpFrDt->date(),
            .toDate = dtpToDt->date(),
            .prdGrpId = OptPrd1->isChecked() ? prdGrpId() : 0,
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex(),
            .basis = basis()};
}

bool MovingItemsWindow::refused(const QString& text, QWidget* focus, const QString& title)
{
    Msg::show({title, text, title.isEmpty() ? Msg::Icon::None : Msg::Icon::Information});
    if (focus)
        focus->setFocus();
    return false;
}

bool MovingItemsWindow::checks()
{
    const QString outside = QStringLiteral("Out of financial year.");
    const QDate fr = dtpFrDt->date();
    const QDate to = dtpToDt->date();
    if (m_kind == MovingItems::Kind::Fast) {
        if (fr < m_st.gdtFrDate)
            return refused(outside, dtpFrDt);
        if (to > m_st.gdtToDate)
            return refused(outside, dtpToDt);
    } else {
        if (fr < m_st.gdtFrDate || fr > m_st.gdtToDate)
            return refused(outside, dtpFrDt);
        if (to > m_st.gdtToDate)
            return refused(outside, dtpToDt);
        if (to < m_st.gdtFrDate)
            return refused(outside, dtpFrDt);
    }
    if (fr > to)
        return refused(QStringLiteral("From Date Should not be Greater than To Date"), nullptr, QString());
    if (OptGdn1->isChecked() && gdnId() == 0)
        return refused(QStringLiteral("Please select Godown"), CboGdn, QStringLiteral("Message.."));
    if (m_kind == MovingItems::Kind::Fast && OptPrd1->isChecked() && prdGrpId() == 0)
        return refused(QStringLiteral("Please select the product group name."), nullptr);
    return true;
}

bool MovingItemsWindow::PopTemTbl()
{
    QList<MovingItems::Row> rows;
    if (!ErrorBox::guardStep(QStringLiteral("(PopTemTbl) "), [&] { rows = MovingItems::Build(m_st, choice()); }))
        return false;
    PrgBar->setMaximum(std::max<qsizetype>(1, rows.size()));
    PrgBar->setValue(int(rows.size()));
    return replaceRun(QStringLiteral("(PopTemTbl) "), StockValuation::Rows(rows));
}

void MovingItemsWindow::cmdOk_Click()
{
    // A box confirmed from the keyboard without leaving it counts too.
    if (cmbPrdGrp->isEnabled() && cmbPrdGrp->isAncestorOf(QApplication::focusWidget()) && !cmbPrdGrp_Validate())
        return;
    if (CboGdn->isEnabled() && CboGdn->isAncestorOf(QApplication::focusWidget()) && !CboGdn_Validate())
        return;
    if (!checks())
        return;
    PrgBar->show();
    if (!PopTemTbl()) {
        PrgBar->hide();
        return;
    }
    if (!startRequest(txtFileName))
        return;
    const MovingItems::Choice c = choice();
    setCompanyFormulas();
    Cr.setFormula(6, QStringLiteral("RptHdng= '") + MovingItems::Heading(c) + QLatin1Char('\'') + godownFormula());
    setReportFile(QStringLiteral("RptStkVal"), m_st.gintSqlType != 1,
                  {m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrDatWkDb});
    const QString sort = MovingItems::SortField(m_kind);
    if (!sort.isEmpty())
        Cr.setSortField(0, sort);
    Cr.runAndReport();
    PrgBar->hide();
    PrgBar->setMaximum(1);
}
