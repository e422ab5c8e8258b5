#include "tax/ui/RptLvTaxDetail.h"

#include "core/Msg.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

RptLvTaxDetail::RptLvTaxDetail(AppState& st, QWidget* parent)
    : TaxListWindow(st, parent, QStringLiteral("RptLvTaxDetail"))
{
    cmdCSV->setText(QStringLiteral("CSV Files"));
    cmdPrnSet = WindowBuild::button(this, QStringLiteral("Printer &Setting"), QStringLiteral("cmdPrnSet"));
    addToBottom(cmdPrnSet);
    connect(cmdPrnSet, &QPushButton::clicked, this, &RptLvTaxDetail::cmdPrnSet_Click);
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

void RptLvTaxDetail::cmdPrnSet_Click() { LvwPrint::ShowPrinterSettings(this, m_st); }
