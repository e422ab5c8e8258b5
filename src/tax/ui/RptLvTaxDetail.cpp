#include "tax/ui/RptLvTaxDetail.h"

#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using WindowBuild::named;

RptLvTaxDetail::RptLvTaxDetail(AppState& st, QWidget* parent)
    : ReportListWindow(st, parent, Qt::Window, QStringLiteral("RptLvTaxDetail"), QStringLiteral("Tax Report"),
                       QStringLiteral("lvwsales"), PrintChoice::Modes)
{
    setAttribute(Qt::WA_DeleteOnClose);
    lblHd = lblHdng;
    lblHd->setObjectName(QStringLiteral("lblHd"));
    lvwsales = list();
    frPrMode = qobject_cast<QGroupBox*>(optText->parentWidget());
    frPrMode->setObjectName(QStringLiteral("frPrMode"));
    frPrMode->setTitle(QStringLiteral("Print Mode"));
    optText->setText(QStringLiteral("Text Mode (A4)"));
    optWinMode = optWin;
    optWinMode->setObjectName(QStringLiteral("optWinMode"));
    optWinMode->setText(QStringLiteral("Window Mode"));

    frPaperMode = named<QGroupBox>(this, QStringLiteral("frPaperMode"));
    frPaperMode->setTitle(QStringLiteral("Paper Mode"));
    optPortate = named<QRadioButton>(frPaperMode, QStringLiteral("optPortate"), QStringLiteral("Por&trait"));
    optLandscape = named<QRadioButton>(frPaperMode, QStringLiteral("optLandscape"), QStringLiteral("&Landscape"));
    auto* paper = new QHBoxLayout(frPaperMode);
    paper->addWidget(optPortate);
    paper->addWidget(optLandscape);
    addToBottom(frPaperMode);

    cmdCSV->setText(QStringLiteral("CSV Files"));
    cmdPrnSet = WindowBuild::button(this, QStringLiteral("Printer &Setting"), QStringLiteral("cmdPrnSet"));
    addToBottom(cmdPrnSet);
    cmdOk = cmdClose;
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setText(QStringLiteral("&Ok"));

    optText->setChecked(true);
    optLandscape->setChecked(true);
    frPaperMode->setEnabled(false);
    connect(optWinMode, &QRadioButton::toggled, frPaperMode, &QWidget::setEnabled);
    disconnect(cmdPrint, &QPushButton::clicked, nullptr, nullptr);
    connect(cmdPrint, &QPushButton::clicked, this, &RptLvTaxDetail::cmdPrint_Click);
    connect(cmdPrnSet, &QPushButton::clicked, this, &RptLvTaxDetail::cmdPrnSet_Click);
    move(0, 0);
    resize(1020, 597);
}

RptLvTaxDetail* RptLvTaxDetail::Show(AppState& st, const LineTaxRegister::Params& p, QWidget* ParantForm)
{
    auto* w = new RptLvTaxDetail(st);
    w->params = p;
    w->ParantForm = ParantForm;
    w->lblHd->setText(LineTaxRegister::Heading(p));
    w->Populating();
    w->show();
    return w;
}

void RptLvTaxDetail::Populating()
{
    QProgressBar* Pg = ParantForm ? ParantForm->findChild<QProgressBar*>(QStringLiteral("Pg")) : nullptr;
    const auto progress = [Pg](int done, int total) {
        if (!Pg)
            return;
        if (done == 1) {
            Pg->setVisible(true);
            Pg->setRange(0, std::max(total, 1));
        }
        if (done == total || done % 512 == 0)
            Pg->setValue(done);
    };
    if (Pg) {
        Pg->setVisible(true);
        Pg->setRange(0, 1);
    }
    LineTaxRegister::Result result;
    const bool ran = fill(QStringLiteral("(Populating) "), [&] {
        result = LineTaxRegister::Run(m_st, params, progress);
        QList<Row> rows;
        if (!result.hasColumns)
            return rows;
        setColumns(result.layout.columns);
        rows.reserve(result.rows.size());
        for (const LineTaxRegister::Row& r : result.rows) {
            Row row;
            row.cells = QStringList{r.text} + r.cells;
            row.bold = r.bold;
            for (int c : r.boldColumns)
                row.boldColumns << c - 1;
            rows << row;
        }
        return rows;
    });
    if (ran && !result.hasColumns) {
        lvwsales->setColumnCount(0);
        Msg::show({QStringLiteral("Information Message"),
                   QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"),
                   Msg::Icon::Information});
    }
}

void RptLvTaxDetail::cmdPrint_Click()
{
    LvwPrint::PrintInOrientation(m_st, report(), optText->isChecked(), optWinMode->isChecked(),
                                 optLandscape->isChecked(), optPortate->isChecked());
}

void RptLvTaxDetail::cmdPrnSet_Click() { LvwPrint::ShowPrinterSettings(this, m_st); }
