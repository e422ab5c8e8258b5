/*
 * Drills from the accounts of a group down to single vouchers in one window, with a list per level
 * and at most one list visible. An opener writes a level code and ids into hidden text fields, and
 * DecideDisp picks the level to fill from the code. Click or Enter then runs choose, which goes a
 * level down, and Esc runs back, which refills the level above. The four Pop methods take their
 * keys from the hidden fields, query ActTally and rebuild their list, so the account or group id
 * must be in its field before one is called.
 */
#include "accounts/ui/frmActTally.h"

#include "masters/MasterLookups.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "core/LibFun01.h"
#include "core/LibFun03.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/KeyFilter.h"
#include "core/ui/LibProc02Ui.h"
#include "core/ui/WindowBuild.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The pointer turns null by itself when the window is deleted, so the next opener makes a new
// window instead of using a dead one.
QPointer<frmActTally>& theWindow()
{
    static QPointer<frmActTally> w;
    return w;
}

// Twips to pixels at the screens' 15 twips a pixel.
int px(int twips) { return twips / 15; }

// Makes the list of one level. Each column is a heading with its width in twips, and the position
// in this list is the column number by which choose and the Pop methods later read the cells.
QTreeWidget* list(QWidget* parent, const QString& name, const QList<QPair<QString, int>>& columns,
                  const QList<int>& rightAligned)
{
    auto* l = named<QTreeWidget>(parent, name);
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList heads;
    for (const auto& c : columns)
        heads << c.first;
    l->setHeaderLabels(heads);
    for (int i = 0; i < columns.size(); ++i) {
        // Width 0 marks a key column: it is hidden, but its text can still be read from the row.
        // Other widths are converted, so 2300 twips become 153 pixels.
        if (columns.at(i).second == 0)
            l->setColumnHidden(i, true);
        else
            l->setColumnWidth(i, px(columns.at(i).second));
        // This aligns the heading alone; the cells get their alignment in row, so the two column
        // ranges have to be kept in step.
        if (rightAligned.contains(i))
            l->headerItem()->setTextAlignment(i, kRight);
    }
    KeyFilter::setEscapeStays(l);
    KeyFilter::setEnterReachesControl(l);
    return l;
}

// Adds a row at the end of the list. Both column bounds are inclusive: 1 and 3 right-align columns
// 1, 2 and 3.
QTreeWidgetItem* row(QTreeWidget* l, const QStringList& cells, int firstRight, int lastRight)
{
    // The list given as parent takes the item in and owns it, so clear() on the list deletes it.
    auto* item = new QTreeWidgetItem(l, cells);
    for (int c = firstRight; c <= lastRight; ++c)
        item->setTextAlignment(c, kRight);
    return item;
}

// A plain number of the day list: the shortest form of the value.
QString plain(double v) { return QString::number(v, 'g', 15); }

}  // namespace

BalanceChart::BalanceChart(QWidget* parent) : QWidget(parent) { setMinimumHeight(160); }

// The number of points follows the values; a label missing at the end is painted as empty text.
void BalanceChart::setPoints(const QList<double>& values, const QStringList& labels)
{
    m_values = values;
    m_labels = labels;
    update();
}

void BalanceChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm = p.fontMetrics();
    // The left margin has room for an amount as wide as this sample, plus 8 pixels, as the scale's
    // two amounts are written there.
    const int left = fm.horizontalAdvance(QStringLiteral("-99999999.00")) + 8;
    const QRect plot = rect().adjusted(left, fm.height() + 6, -24, -(fm.height() + 8));
    p.drawText(QRect(0, 2, width(), fm.height()), Qt::AlignHCenter, title);
    // With no values or hardly any room, the title stands alone; the scaling below needs at least
    // one value.
    if (m_values.isEmpty() || plot.width() < 10 || plot.height() < 10)
        return;
    // Both ends start at 0, so the scale always takes in zero and the zero line falls inside it.
    // Balances of 200 and 500 give a scale from 0 to 500, not from 200.
    double lo = 0;
    double hi = 0;
    for (double v : m_values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Balances that are all 0 leave both ends equal, and yOf would divide by zero; the scale then
    // runs from 0 to 1.
    if (hi == lo)
        hi = lo + 1;
    // Pixel rows grow downwards, so the share of the height is taken off the bottom. With a scale
    // from -100 to 300, a value of 0 lies 100/400, a quarter of the height, above the bottom.
    const auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    // The first point lies on the left edge and the last on the right, so 12 points make 11 steps.
    // A single point goes to the middle, as the division would be by 0.
    const auto xOf = [&](int i) {
        return m_values.size() == 1 ? plot.center().x()
                                    : plot.left() + double(i) * plot.width() / double(m_values.size() - 1);
    };
    p.setPen(palette().mid().color());
    p.drawRect(plot);
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    p.setPen(palette().text().color());
    p.drawText(QRect(0, int(yOf(hi)) - fm.height() / 2, left - 4, fm.height()), kRight, LibFun01::FormatAmount(hi));
    p.drawText(QRect(0, int(yOf(lo)) - fm.height() / 2, left - 4, fm.height()), kRight, LibFun01::FormatAmount(lo));
    QPainterPath path;
    for (int i = 0; i < m_values.size(); ++i) {
        const QPointF pt(xOf(i), yOf(m_values.at(i)));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        // value(i) gives an empty text past the end of the labels. Three letters keep neighbouring
        // month names apart.
        const QString label = m_labels.value(i).left(3);
        p.drawText(QRectF(pt.x() - 30, plot.bottom() + 4, 60, fm.height()), Qt::AlignHCenter, label);
    }
    p.setPen(QPen(Qt::blue, 2));
    p.drawPath(path);
    // The brush is set after the curve is drawn; set before, it would fill the area the path
    // encloses. It is meant for the dots.
    p.setBrush(Qt::blue);
    for (int i = 0; i < m_values.size(); ++i)
        p.drawEllipse(QPointF(xOf(i), yOf(m_values.at(i))), 3, 3);
}

frmActTally::frmActTally(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmActTally"));
    // Closing deletes the window, which in turn empties the pointer held by theWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Drill Down"));
    txtAct[0] = named<QLineEdit>(this, QStringLiteral("txtAct0"));
    txtAct[1] = named<QLineEdit>(this, QStringLiteral("txtAct1"));
    txtActGrp = named<QLineEdit>(this, QStringLiteral("txtActGrp"));
    txtMonthName = named<QLineEdit>(this, QStringLiteral("txtMonthName"));
    txtMonth = named<QLineEdit>(this, QStringLiteral("txtMonth"));
    txtYear = named<QLineEdit>(this, QStringLiteral("txtYear"));
    txtDay = named<QLineEdit>(this, QStringLiteral("txtDay"));
    // These fields are never shown; they hold the drill-down's state: the level code in txtAct[0],
    // the account id in txtAct[1], then the group, month, year and day last picked.
    for (QLineEdit* e : {txtAct[0], txtAct[1], txtActGrp, txtMonthName, txtMonth, txtYear, txtDay})
        e->hide();
    lblCostName = named<QLabel>(this, QStringLiteral("lblCostName"));
    lblGrp = named<QLabel>(this, QStringLiteral("lblGrp"));
    lblAct = named<QLabel>(this, QStringLiteral("lblAct"));
    lblMonth = named<QLabel>(this, QStringLiteral("lblMonth"));
    lblDay = named<QLabel>(this, QStringLiteral("lblDay"));
    // Names come from the data, so they are shown as plain text and not read as markup.
    for (QLabel* l : {lblCostName, lblGrp, lblAct, lblMonth, lblDay})
        l->setTextFormat(Qt::PlainText);
    picMsg = named<QLabel>(this, QStringLiteral("picMsg"));
    picMsg->setTextFormat(Qt::PlainText);
    pg = named<QProgressBar>(this, QStringLiteral("pg"));
    chrt1 = named<BalanceChart>(this, QStringLiteral("chrt1"));
    const QString dr = QStringLiteral("Dr Amt.");
    const QString cr = QStringLiteral("Cr Amt.");
    const QString bal = QStringLiteral("Balance");
    lwActGrp = list(this, QStringLiteral("lwActGrp"),
                    {{QStringLiteral("Account Groups"), 2300},
                     {dr, 2000},
                     {cr, 2000},
                     {bal, 2500},
                     {QStringLiteral("Account Group"), 0}},
                    {1, 2, 3});
    lwAct = list(this, QStringLiteral("lwAct"),
                 {{QStringLiteral("Accounts"), 2300},
                  {dr, 2000},
                  {cr, 2000},
                  {bal, 2500},
                  {QStringLiteral("ActId"), 0},
                  {QStringLiteral("GrpId"), 0}},
                 {1, 2, 3});
    lwYear = list(this, QStringLiteral("lwYear"),
                  {{QStringLiteral("Months"), 2300},
                   {dr, 2000},
                   {cr, 2000},
                   {bal, 2500},
                   {QStringLiteral("Month"), 0},
                   {QStringLiteral("Year"), 0}},
                  {1, 2, 3});
    // Two columns are headed Date: the first is shown, and the hidden fifth is the key that
    // PopVouchers reads.
    lwMonth = list(this, QStringLiteral("lwMonth"),
                   {{QStringLiteral("Date"), 2000}, {dr, 2000}, {cr, 2000}, {bal, 2500}, {QStringLiteral("Date"), 0}},
                   {1, 2, 3});
    lwDay = list(this, QStringLiteral("lwDay"),
                 {{QStringLiteral("Date"), 1200},
                  {QStringLiteral("Doc No."), 1000},
                  {QStringLiteral("Type"), 800},
                  {QStringLiteral("Account"), 2800},
                  {QStringLiteral("Dr. Amt"), 1500},
                  {QStringLiteral("Cr. Amt"), 1500},
                  {QStringLiteral("File1"), 200},
                  {QStringLiteral("File2"), 0}},
                 {1, 2, 3, 4, 5});
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("C&lose"), QStringLiteral("cmdClose"));

    auto* path = new QGridLayout;
    path->addWidget(new QLabel(QStringLiteral("Cost Centre"), this), 0, 0);
    path->addWidget(lblCostName, 0, 1);
    path->addWidget(new QLabel(QStringLiteral("Group"), this), 1, 0);
    path->addWidget(lblGrp, 1, 1);
    path->addWidget(new QLabel(QStringLiteral("Account"), this), 2, 0);
    path->addWidget(lblAct, 2, 1);
    path->addWidget(new QLabel(QStringLiteral("Month"), this), 1, 2);
    path->addWidget(lblMonth, 1, 3);
    path->addWidget(new QLabel(QStringLiteral("Day"), this), 2, 2);
    path->addWidget(lblDay, 2, 3);
    path->setColumnStretch(1, 1);
    path->setColumnStretch(3, 1);
    auto* root = new QVBoxLayout(this);
    root->addLayout(path);
    // All five lists share one event filter and one click handler; the lambda keeps its own list
    // pointer, which tells choose the level.
    for (QTreeWidget* l : {lwActGrp, lwAct, lwYear, lwMonth, lwDay}) {
        root->addWidget(l, 2);
        l->installEventFilter(this);
        connect(l, &QTreeWidget::itemClicked, this, [this, l] { choose(l); });
    }
    root->addWidget(chrt1, 1);
    root->addWidget(picMsg);
    root->addWidget(pg);
    root->addLayout(WindowBuild::buttonRow({cmdClose}));
    // 11930 by 7290 twips is 795 by 486 pixels.
    resize(px(11930), px(7290));

    // No list equals nullptr, so all of them stay hidden until an opener picks the level.
    showOnly(nullptr);
    chrt1->hide();
    setCostCaption();
}

frmActTally* frmActTally::instance(AppState& st)
{
    QPointer<frmActTally>& w = theWindow();
    // m_st is a reference and can't be pointed at another state, so a window made for a different
    // AppState has to be replaced.
    if (w && &w->m_st != &st) {
        w->close();
        // close() only schedules the deletion, so the pointer would still be set here. Clearing it
        // makes the next test build a new window.
        w = nullptr;
    }
    if (!w) {
        w = new frmActTally(st);
        FinalAccountsUi::showScreen(st, w);
    }
    return w;
}

frmActTally* frmActTally::OpenGroup(AppState& st, long long costId, long long grpId)
{
    frmActTally* w = instance(st);
    w->intCostIdACT = costId;
    // The code and the group id must be in their fields before DecideDisp, which fills the list
    // from them at once.
    w->txtAct[0]->setText(QStringLiteral("ACT"));
    w->txtActGrp->setText(QString::number(grpId));
    w->setCostCaption();
    w->DecideDisp();
    FinalAccountsUi::showScreen(st, w);
    return w;
}

frmActTally* frmActTally::OpenAccount(AppState& st, long long costId, long long actId)
{
    frmActTally* w = instance(st);
    w->intCostIdACT = costId;
    // This code opens the months directly, and it also tells back that there is no accounts level
    // to return to, so Esc closes the window there.
    w->txtAct[0]->setText(QStringLiteral("YER"));
    w->txtAct[1]->setText(QString::number(actId));
    // The months level shows the group's name as well, so the group is looked up from the account
    // before DecideDisp runs.
    ErrorBox::guardStep(QStringLiteral("(Drill down) "),
                        [&] { w->txtActGrp->setText(QString::number(MasterLookups::AccountGroupOf(st, actId))); });
    w->setCostCaption();
    w->DecideDisp();
    FinalAccountsUi::showScreen(st, w);
    return w;
}

void frmActTally::setCostCaption()
{
    if (intCostIdACT == 0) {
        lblCostName->setText(QStringLiteral("All cost centres"));
        return;
    }
    ErrorBox::guardStep(QStringLiteral("(Drill down) "),
                        [&] { lblCostName->setText(MasterLookups::CostCentreName(m_st, intCostIdACT)); });
}

// Empty or non-numeric text gives 0, here and in grpId.
long long frmActTally::actId() const { return txtAct[1]->text().toLongLong(); }
long long frmActTally::grpId() const { return txtActGrp->text().toLongLong(); }

void frmActTally::showOnly(QTreeWidget* shown)
{
    for (QTreeWidget* l : {lwActGrp, lwAct, lwYear, lwMonth, lwDay})
        l->setVisible(l == shown);
}

// The code is compared without regard to case or outer blanks. A code not named here, an empty one
// included, closes the window and so deletes it.
void frmActTally::DecideDisp()
{
    const QString code = txtAct[0]->text().trimmed().toUpper();
    if (code == QLatin1String("GRP")) {
        showOnly(lwActGrp);
        chrt1->hide();
    } else if (code == QLatin1String("ACT")) {
        PopAccounts();
    } else if (code == QLatin1String("YER")) {
        PopMonths();
    } else if (code != QLatin1String("MON") && code != QLatin1String("DAY") && code != QLatin1String("TRN")) {
        close();
    }
}

void frmActTally::PopAccounts()
{
    showOnly(lwAct);
    chrt1->hide();
    lblAct->clear();
    lblMonth->clear();
    lblDay->clear();
    // Emptied before the read, so that no accounts of the previous group stay behind if it fails.
    lwAct->clear();
    ErrorBox::guardStep(QStringLiteral("(Accounts) "), [&] {
        const ActTally::AccountsLevel level = ActTally::Accounts(m_st, grpId(), intCostIdACT);
        lblGrp->setText(level.groupName);
        if (level.read == 0)
            Msg::info(QStringLiteral("There are no accounts under this gruop."), QStringLiteral("Informative message"));
        // A range of 0 to 0 would turn the bar into a moving busy sign, so the upper end is at
        // least 1.
        pg->setRange(0, std::max(level.read, 1));
        for (const ActTally::AccountRow& r : level.rows)
            row(lwAct,
                {r.name, LibFun01::FormatAmount(r.debit), LibFun01::FormatAmount(r.credit),
                 LibFun03::DrCrText(r.balance), QString::number(r.actId), QString()},
                1, 3);
        pg->setValue(level.read);
        picMsg->setText(QStringLiteral("Completed ") + QString::number(level.read) + QStringLiteral(" A/c"));
    });
    // The first row is made current so that Enter works straight away; choose goes by the current
    // row and does nothing without one.
    if (lwAct->topLevelItemCount() > 0)
        lwAct->setCurrentItem(lwAct->topLevelItem(0));
}

void frmActTally::PopMonths()
{
    showOnly(lwYear);
    chrt1->show();
    lblMonth->clear();
    lblDay->clear();
    lwYear->clear();
    ErrorBox::guardStep(QStringLiteral("(Months) "), [&] {
        lblGrp->setText(MasterLookups::AccountGroupName(m_st, grpId()));
        lblAct->setText(MasterLookups::AccountName(m_st, actId()));
        pg->setRange(0, 12);
        QList<double> points;
        QStringList labels;
        for (const ActTally::MonthRow& r : ActTally::Months(m_st, actId(), intCostIdACT)) {
            row(lwYear,
                {r.monthName, LibFun01::FormatAmount(r.debit), LibFun01::FormatAmount(r.credit),
                 LibFun03::DrCrText(r.balance), QString::number(r.month), QString::number(r.year)},
                1, 3);
            // Points and labels grow in the same loop as the rows, so point i of the chart is row
            // i of the list.
            points << r.balance;
            labels << r.monthName;
        }
        chrt1->setPoints(points, labels);
        pg->setValue(12);
        picMsg->setText(QStringLiteral("Completed"));
    });
    if (lwYear->topLevelItemCount() > 0)
        lwYear->setCurrentItem(lwYear->topLevelItem(0));
}

void frmActTally::PopDays()
{
    // The month list is only hidden while deeper levels show, so it keeps its current row. Coming
    // back from the vouchers therefore reads the same month again.
    if (QTreeWidgetItem* picked = lwYear->currentItem()) {
        txtMonthName->setText(picked->text(0));
        txtMonth->setText(picked->text(4));
        txtYear->setText(picked->text(5));
    }
    lblMonth->setText(txtMonthName->text());
    lblDay->clear();
    lwMonth->clear();
    ErrorBox::guardStep(QStringLiteral("(Days) "), [&] {
        const int month = txtMonth->text().toInt();
        const int year = txtYear->text().toInt();
        // 31 is the longest month; the bar is simply filled at the end, however many days have
        // rows.
        pg->setRange(0, 31);
        for (const ActTally::DayRow& r : ActTally::Days(m_st, actId(), month, year, intCostIdACT)) {
            // PopVouchers turns this text back into a date, so the format must stay the same in
            // both places.
            const QString day = r.date.toString(QStringLiteral("dd-MMM-yyyy"));
            // Amounts go through plain here, so 1500.50 reads 1500.5, while the levels above use
            // FormatAmount.
            row(lwMonth, {day, plain(r.debit), plain(r.credit), LibFun03::DrCrText(r.balance), day}, 1, 3);
        }
        pg->setValue(31);
    });
    showOnly(lwMonth);
    if (lwMonth->topLevelItemCount() > 0)
        lwMonth->setCurrentItem(lwMonth->topLevelItem(0));
}

void frmActTally::PopVouchers()
{
    if (QTreeWidgetItem* picked = lwMonth->currentItem())
        txtDay->setText(picked->text(4));
    lblDay->setText(txtDay->text());
    lwDay->clear();
    ErrorBox::guardStep(QStringLiteral("(Vouchers) "), [&] {
        // Text that doesn't fit the format gives an invalid date, not an error.
        const QDate day = QDate::fromString(txtDay->text(), QStringLiteral("dd-MMM-yyyy"));
        const QList<ActTally::VoucherRow> rows = ActTally::Vouchers(m_st, actId(), day, intCostIdACT);
        pg->setRange(0, std::max<int>(int(rows.size()), 1));
        // The id of file1Id lands in column 6, from where choose takes it to open the document.
        for (const ActTally::VoucherRow& r : rows)
            row(lwDay,
                {r.date.toString(QStringLiteral("dd-MMM-yyyy")), r.docNo, r.type, r.account, plain(r.debit),
                 plain(r.credit), QString::number(r.file1Id), QString::number(r.file2Id)},
                1, 5);
        pg->setValue(int(rows.size()));
    });
    showOnly(lwDay);
    if (lwDay->topLevelItemCount() > 0)
        lwDay->setCurrentItem(lwDay->topLevelItem(0));
}

// Goes one level down from the list given. The focus moves to the new list each time, because
// Enter and Esc are caught on the lists themselves.
void frmActTally::choose(QTreeWidget* l)
{
    if (l == lwActGrp) {
        PopAccounts();
        lwAct->setFocus();
    } else if (l == lwAct) {
        QTreeWidgetItem* item = lwAct->currentItem();
        if (!item)
            return;
        // Marks the months as reached through the accounts, which makes back return there instead
        // of closing.
        txtAct[0]->setText(QStringLiteral("ACT"));
        txtAct[1]->setText(item->text(4));
        PopMonths();
        lwYear->setFocus();
    } else if (l == lwYear) {
        // Without a current row PopDays would go on with the month left in the fields from an
        // earlier pick.
        if (!lwYear->currentItem())
            return;
        // The chart belongs to the months level; PopMonths shows it again on the way back.
        chrt1->hide();
        PopDays();
        lwMonth->setFocus();
    } else if (l == lwMonth) {
        if (!lwMonth->currentItem())
            return;
        PopVouchers();
        lwDay->setFocus();
    } else if (l == lwDay) {
        // The last level opens the document and leaves the list as it is. gcnYear is dereferenced,
        // so it must be set by then.
        if (QTreeWidgetItem* item = lwDay->currentItem())
            LibProc02::ShowDoc(m_st, item->text(6).toLongLong(), *m_st.gcnYear);
    }
}

// Goes one level up by reading that level afresh, so its figures are current and its first row is
// selected, not the row left before.
void frmActTally::back(QTreeWidget* l)
{
    if (l == lwAct) {
        close();
    } else if (l == lwYear) {
        // Months opened straight from an account have no level above them.
        if (txtAct[0]->text().trimmed().toUpper() == QLatin1String("YER")) {
            close();
            return;
        }
        chrt1->hide();
        PopAccounts();
        lwAct->setFocus();
    } else if (l == lwMonth) {
        PopMonths();
        lwYear->setFocus();
    } else if (l == lwDay) {
        PopDays();
        lwMonth->setFocus();
    }
}

bool frmActTally::eventFilter(QObject* watched, QEvent* event)
{
    auto* l = qobject_cast<QTreeWidget*>(watched);
    // Other objects and events pass on to QWidget. The event type is tested first, as the cast to
    // QKeyEvent holds only for key events.
    if (l && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose(l);
            // True ends the event here, so the list doesn't act on the same key as well.
            return true;
        }
        if (key == Qt::Key_Escape) {
            back(l);
            // back may have closed the window, but its deletion waits for the event loop, so
            // returning from here still works on a live object.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
