#include "tax/ui/TaxListWindow.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using WindowBuild::named;

TaxListWindow::TaxListWindow(AppState& st, QWidget* parent, const QString& name)
    : ReportListWindow(st, parent, Qt::Window, name, QStringLiteral("Tax Report"), QStringLiteral("lvwsales"),
                       PrintChoice::Modes)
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

    frPaperMode =
        WindowBuild::choiceFrame(this, QStringLiteral("frPaperMode"), QStringLiteral("Paper Mode"),
                                 {{optPortate, QStringLiteral("optPortate"), QStringLiteral("Por&trait")},
                                  {optLandscape, QStringLiteral("optLandscape"), QStringLiteral("&Landscape")}});
    addToBottom(frPaperMode);

    cmdOk = cmdClose;
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setText(QStringLiteral("&Ok"));

    optText->setChecked(true);
    optLandscape->setChecked(true);
    frPaperMode->setEnabled(false);
    connect(optWinMode, &QRadioButton::toggled, frPaperMode, &QWidget::setEnabled);
    disconnect(cmdPrint, &QPushButton::clicked, nullptr, nullptr);
    connect(cmdPrint, &QPushButton::clicked, this, &TaxListWindow::cmdPrint_Click);
    move(0, 0);
    resize(1020, 597);
}

void TaxListWindow::cmdPrint_Click()
{
    LvwPrint::PrintInOrientation(m_st, report(), optText->isChecked(), optWinMode->isChecked(),
                                 optLandscape->isChecked(), optPortate->isChecked());
}

void TaxListWindow::addPrinterSetting()
{
    cmdPrnSet = WindowBuild::button(this, QStringLiteral("Printer &Setting"), QStringLiteral("cmdPrnSet"));
    addToBottom(cmdPrnSet);
    connect(cmdPrnSet, &QPushButton::clicked, this, &TaxListWindow::cmdPrnSet_Click);
}

void TaxListWindow::cmdPrnSet_Click() { LvwPrint::ShowPrinterSettings(this, m_st); }

std::function<void(int, int)> TaxListWindow::progressOf(QWidget* opener)
{
    QProgressBar* Pg = opener ? opener->findChild<QProgressBar*>(QStringLiteral("Pg")) : nullptr;
    if (Pg) {
        Pg->setVisible(true);
        Pg->setRange(0, 1);
    }
    // A walk in pages counts its lines once the first page is out, so the
    // range is set at the first call, whatever line that comes at.
    return [Pg = QPointer<QProgressBar>(Pg), ranged = false](int done, int total) mutable {
        if (!Pg)
            return;
        if (done == 1 || !ranged) {
            ranged = true;
            Pg->setVisible(true);
            Pg->setRange(0, std::max(total, 1));
        }
        if (done == total || done % 512 == 0)
            Pg->setValue(done);
    };
}

namespace {

ReportListWindow::Row listRow(const LineTaxRegister::Row& r)
{
    ReportListWindow::Row row;
    row.cells = QStringList{r.text} + r.cells;
    row.bold = r.bold;
    for (int c : r.boldColumns)
        row.boldColumns << c - 1;
    return row;
}

void sayNoColumns(QTreeWidget* list)
{
    list->setColumnCount(0);
    Msg::show({QStringLiteral("Information Message"),
               QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"),
               Msg::Icon::Information});
}

}  // namespace

void TaxListWindow::showRun(const QString& label, const Run& run)
{
    bool hasColumns = true;
    const bool ran = fill(label, [&] {
        LineTaxRegister::Layout layout;
        QList<LineTaxRegister::Row> result;
        QList<Row> rows;
        hasColumns = run(layout, result);
        if (!hasColumns)
            return rows;
        setColumns(layout.columns);
        rows.reserve(result.size());
        for (const LineTaxRegister::Row& r : result)
            rows << listRow(r);
        return rows;
    });
    if (ran && !hasColumns)
        sayNoColumns(lvwsales);
}

void TaxListWindow::showWalk(const QString& label, const std::function<std::shared_ptr<LineTaxRegister::Walk>()>& walk)
{
    lvwsales->clear();
    std::shared_ptr<LineTaxRegister::Walk> w;
    if (!ErrorBox::guardStep(label, [&] { w = walk(); }))
        return;
    if (!w->hasColumns()) {
        sayNoColumns(lvwsales);
        return;
    }
    setColumns(w->layout().columns);
    fillInPages(label, [w](qsizetype n, QList<Row>& rows) {
        QList<LineTaxRegister::Row> page;
        const bool more = w->next(page, n);
        rows.reserve(rows.size() + page.size());
        for (const LineTaxRegister::Row& r : std::as_const(page))
            rows << listRow(r);
        return more;
    });
}
