/*
 * Opens the custom tax register on top of TaxListWindow. Show stores the request, sets the heading
 * and columns, and then has Populating run the whole register in one go and turn its result into
 * rows with a totals row at the end.
 */
#include "tax/ui/RptNewTax.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

RptNewTax::RptNewTax(AppState& st, QWidget* parent) : TaxListWindow(st, parent, QStringLiteral("RptNewTax"))
{
    cmdCSV->setText(QStringLiteral("&CSV"));
    cmdOk->setText(QStringLiteral(">>  &Ok"));
    resize(993, 618);
}

RptNewTax* RptNewTax::Show(AppState& st, const CustomTaxRegister::Params& p, QWidget* ParantForm)
{
    auto* w = new RptNewTax(st);
    w->params = p;
    w->ParantForm = ParantForm;
    w->lblHd->setText(CustomTaxRegister::Heading(p));
    QList<LvwColumn> columns;
    for (const CustomTaxRegister::Column& c : CustomTaxRegister::Columns(p))
        columns << LvwColumn{c.caption, double(c.width), c.alignment};
    // The columns depend on the request, so they are set here rather than in the constructor, and
    // before any row is filled in.
    w->setColumns(columns);
    w->Populating();
    w->show();
    return w;
}

void RptNewTax::Populating()
{
    QProgressBar* Pg = ParantForm ? ParantForm->findChild<QProgressBar*>(QStringLiteral("Pg")) : nullptr;
    if (Pg) {
        Pg->setVisible(true);
        Pg->setRange(0, 1);
        Pg->setValue(0);
    }
    const auto progress = [Pg](long long done, long long total) {
        if (!Pg)
            return;
        // A total of 0 still gives a range of 0 to 1, so the bar does not switch to its busy
        // display.
        Pg->setRange(0, int(std::max<long long>(total, 1)));
        Pg->setValue(int(done));
    };
    fill(QStringLiteral("(Populating) "), [&] {
        const CustomTaxRegister::Result r = CustomTaxRegister::Run(m_st, params, progress);
        QList<Row> rows;
        rows.reserve(r.rows.size() + 1);
        for (const QStringList& cells : r.rows)
            rows << Row{cells};
        Row total{r.totals};
        // "Total" and the amounts are bold, the empty cells plain.
        for (int c = 1; c < r.totals.size(); ++c)
            if (!r.totals[c].isEmpty())
                total.boldColumns << c;
        rows << total;
        return rows;
    });
}
