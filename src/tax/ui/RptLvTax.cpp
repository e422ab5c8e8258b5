/*
 * Builds the bill-wise tax register window and fills its list in two stages. Load turns the fields
 * set by the opener into parameters, picks the column choice, and starts a walk over the bills
 * that reads only the first batch. fill then sets up the columns and hands TreeFill a row source
 * that shares the walk and fetches the remaining bills once the first batch has been shown.
 * Printing and CSV export both go through report(), which finishes that streaming before it reads
 * the tree.
 */
#include "tax/ui/RptLvTax.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/TreeFill.h"
#include "core/ui/WindowBuild.h"
#include "printing/ui/LvwPrint.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using WindowBuild::named;

namespace {

// The bills the window reads before it shows its first page.
constexpr qsizetype kFirstBills = 500;

// This list also centres (2), which the base's alignment does not.
Qt::Alignment threeWayAlignment(int a)
{
    // Code 1 is right, 2 is centre, and every other value falls back to left; the vertical
    // centring is added in each case.
    return (a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

RptLvTax::RptLvTax(AppState& st, QWidget* parent)
    : ReportWindow(st, parent, Qt::Window, QStringLiteral("RptLvTax"), QStringLiteral("Tax Report"))
{
    // The window deletes itself when closed, so a plain pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    lblHd = named<QLabel>(this, QStringLiteral("lblHd"), QStringLiteral("Heading"));
    QFont bold = lblHd->font();
    bold.setBold(true);
    lblHd->setFont(bold);
    lvwsales = makeList(QStringLiteral("lvwsales"));
    lvwsales->setAlternatingRowColors(false);
    // No columns exist until fill sets the header labels, since their number depends on the column
    // choice.
    lvwsales->setColumnCount(0);

    frPrMode = WindowBuild::choiceFrame(this, QStringLiteral("frPrMode"), QStringLiteral("Print Mode"),
                                        {{optText, QStringLiteral("optText"), QStringLiteral("Text Mode (A4)")},
                                         {optWinMode, QStringLiteral("optWinMode"), QStringLiteral("Window Mode")}});
    frPaperMode =
        WindowBuild::choiceFrame(this, QStringLiteral("frPaperMode"), QStringLiteral("Paper Mode"),
                                 {{optPortate, QStringLiteral("optPortate"), QStringLiteral("Por&trait")},
                                  {optLandscape, QStringLiteral("optLandscape"), QStringLiteral("&Landscape")}});
    // Text mode is checked before its toggled signal is connected below, so the paper frame has to
    // be disabled by hand here to match.
    frPaperMode->setEnabled(false);
    optText->setChecked(true);
    cmdPrint = WindowBuild::button(this, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
    cmdPrnSet = WindowBuild::button(this, QStringLiteral("Printer &Setting"), QStringLiteral("cmdPrnSet"));
    cmdCSV = WindowBuild::button(this, QStringLiteral("&CSV Files"), QStringLiteral("cmdCSV"));
    cmdOk = WindowBuild::closeButton(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    auto* bottom = WindowBuild::footRow({frPrMode, frPaperMode}, {cmdPrint, cmdPrnSet, cmdCSV, cmdOk});
    auto* root = new QVBoxLayout(this);
    root->addWidget(lblHd);
    root->addWidget(lvwsales, 1);
    root->addLayout(bottom);
    move(0, 0);
    resize(1020, 597);

    connect(optText, &QRadioButton::toggled, this, [this](bool on) { frPaperMode->setEnabled(!on); });
    connect(cmdPrint, &QPushButton::clicked, this, &RptLvTax::cmdPrint_Click);
    connect(cmdPrnSet, &QPushButton::clicked, this, &RptLvTax::cmdPrnSet_Click);
    connect(cmdCSV, &QPushButton::clicked, this, &RptLvTax::cmdCSV_Click);
}

TaxRegister::Params RptLvTax::params() const
{
    // A copy of the fields at this moment: changing them on the window after Load does not alter
    // the register being read.
    TaxRegister::Params p;
    p.FrDate = FrDate;
    p.ToDate = ToDate;
    p.intOptType = intOptType;
    p.lngPartyId = lngPartyId;
    p.strPartyName = strPartyName;
    p.lngRGRpt = int(lngRGRpt);
    p.abChoice = abChoice;
    return p;
}

void RptLvTax::Load()
{
    if (m_loaded)
        return;
    // Set before any step that can fail, so a failed or refused Load is not tried again on this
    // window; a new window is needed.
    m_loaded = true;
    const TaxRegister::Params p = params();
    lblHd->setText(TaxRegister::Heading(p));
    TaxDetails::Row choice;
    // The RG-1 form has its own columns; the user's stored choice stays.
    if (lngRGRpt == 1)
        choice = TaxRegister::Rg1Choice();
    else if (!ErrorBox::guardStep(QStringLiteral("(Designng) "), [&] { choice = TaxDetails::Read(*m_st.gcnYear); })) {
        return;
    }
    if (!choice.exists) {
        Msg::show({QStringLiteral("Information Message"),
                   QStringLiteral("You have not selected any coloumn options. Please select required coloumn option"),
                   Msg::Icon::Information});
        return;
    }
    TaxRegister::Progress progress;
    if (Pg) {
        Pg->setVisible(true);
        Pg->setMinimum(0);
        // Pg belongs to the selection dialog and can vanish while the later bills are still being
        // read, so each call tests it again. The maximum is kept at 1 or more, because a range of
        // 0 to 0 turns a QProgressBar into a busy indicator.
        progress = [this](long long done, long long total) {
            if (!Pg)
                return;
            Pg->setMaximum(int(std::max<long long>(total, 1)));
            Pg->setValue(int(done));
        };
    }
    // Shared ownership, because the row source made in fill goes on using the walk after Load has
    // returned.
    std::shared_ptr<TaxRegister::Walk> walk;
    if (ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
            walk = std::make_shared<TaxRegister::Walk>(m_st, p, choice, progress);
            walk->first(kFirstBills);
        }))
        fill(walk);
}

void RptLvTax::fill(const std::shared_ptr<TaxRegister::Walk>& walk)
{
    const TaxRegister::Result& r = walk->result();
    QStringList captions;
    for (const TaxRegister::Column& c : r.columns)
        captions << c.caption;
    lvwsales->setHeaderLabels(captions);
    for (int c = 0; c < r.columns.size(); ++c) {
        // Stored widths are divided by 15 to get pixels, so 1500 gives 100. A width of 0 hides the
        // column but keeps it in the tree, so cell positions still match r.columns.
        lvwsales->setColumnWidth(c, int(r.columns[c].width / 15));
        lvwsales->setColumnHidden(c, r.columns[c].width == 0);
        lvwsales->headerItem()->setTextAlignment(c, threeWayAlignment(r.columns[c].alignment));
    }
    QList<Qt::Alignment> aligns;
    for (const TaxRegister::Column& c : r.columns)
        aligns << threeWayAlignment(c.alignment);
    // Captures the alignments by value, as the row source outlives fill. The bold test is asked
    // once for each column, so a test that indexes a row needs that row to have a cell for every
    // column.
    const auto add = [aligns](const QStringList& cells, const std::function<bool(int)>& bold) {
        auto* item = new QTreeWidgetItem(cells);
        for (int c = 0; c < aligns.size(); ++c) {
            item->setTextAlignment(c, aligns[c]);
            if (bold(c)) {
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        }
        return item;
    };
    // A year's bills show their first page at once; the rest are read and
    // shown from the event loop, and printing and the CSV file wait for them.
    auto next = std::make_shared<qsizetype>(0);  // 0 the heading row, then the bills, then the totals
    // Each call gives up to n rows and returns false when nothing more is to come. The position
    // sits behind a shared pointer, so it carries over from one call to the next.
    TreeFill::Stream(lvwsales, [walk, add, next](qsizetype n, QList<QTreeWidgetItem*>& out) {
        const TaxRegister::Result& rows = walk->result();
        for (qsizetype given = 0; given < n;) {
            const qsizetype i = *next;
            // Past the last bill read, the rest must be fetched before the totals can be given.
            // With 500 bills read, position 501 triggers rest(); the loop then retries 501 without
            // having advanced, and if 1200 bills are now there it gives the bill at index 500.
            // Totals come at position 1201. The retry relies on a successful rest() leaving the
            // walk complete. If rest() fails, the list ends without a totals row.
            if (i > rows.rows.size() && !walk->complete()) {
                if (!ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] { walk->rest(); }))
                    return false;
                continue;
            }
            ++*next;
            ++given;
            if (i == 0) {
                out << add(rows.headingRow, [&](int c) {
                    const QString& t = rows.headingRow.at(c);
                    return t == QLatin1String("Value") || t == QLatin1String("Basic") ||
                           t == QLatin1String("Percentage");
                });
            } else if (i <= rows.rows.size()) {
                // Position 0 is the heading row, so bill i is at index i - 1.
                out << add(rows.rows.at(i - 1), [](int) { return false; });
            } else {
                out << add(rows.totals, [](int) { return true; });
                return false;
            }
        }
        return true;
    });
}

LvwReport RptLvTax::report() const
{
    // Must come before the tree is read, or a print or export started early would hold only the
    // rows shown so far.
    TreeFill::Finish(lvwsales);
    return LvwPrint::FromTree(lvwsales, lblHd->text() + QStringLiteral("~"));
}

void RptLvTax::cmdPrint_Click()
{
    LvwPrint::PrintInOrientation(m_st, report(), optText->isChecked(), optWinMode->isChecked(),
                                 optLandscape->isChecked(), optPortate->isChecked());
}

void RptLvTax::cmdCSV_Click() { exportCsv(report(), QStringLiteral("(cmdCSV Click)")); }

void RptLvTax::cmdPrnSet_Click() { LvwPrint::ShowPrinterSettings(this, m_st); }
