// Every window of the main menu on a 1366 x 768 screen: the window fits the
// screen and every caption (labels, buttons, frames, grid headings) is shown
// whole at the size the window opens with; no shown grid column is headed by
// a bare number; no two shown controls answer to one Alt key.
#include "support/TestSupport.h"
#include "accounts/ui/AccountsWindows.h"
#include "core/MenuTree.h"
#include "core/ui/CoreWindows.h"
#include "core/ui/WindowRegistry.h"
#include "masters/ui/MastersWindows.h"
#include "printing/ui/PrintingWindows.h"
#include "purchase/ui/PurchaseWindows.h"
#include "sales/SalesTestWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabBar>
#include <QKeySequence>
#include <QHash>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include <QPointer>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// A window of exactly this size still fits: the test below reports larger ones.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// The caption as it is shown: "&&" is one '&', a single '&' marks the key.
QString shown(const QString& caption)
{
    // "Save && E&xit" comes out as "Save & Exit": the pair is taken in one step, the single mark
    // is dropped. Widths measured with the marks left in would be too large.
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

bool showing(const QWidget* w, const QWidget* top)
{
    // Asks for the hidden flag of w and of its parents below top, so a control on a tab page that
    // is not in front counts as not shown. The state of top itself is left out.
    for (const QWidget* p = w; p && p != top; p = p->parentWidget())
        if (p->isHidden())
            return false;
    return true;
}

// Captions of w that are cut, each as "<object> \"<text>\" needs N, has M".
QStringList cutCaptions(QWidget* top)
{
    // Compares the width of each text in the control's own font with the room the control has now,
    // so the window must be shown and laid out before the call.
    QStringList out;
    // A text that fills its room exactly is not cut; one pixel more is reported.
    auto report = [&](const QWidget* w, const QString& text, int need, int have) {
        if (need > have)
            out << QStringLiteral("%1 \"%2\" needs %3, has %4").arg(w->objectName(), text).arg(need).arg(have);
    };
    for (QLabel* l : top->findChildren<QLabel*>()) {
        // Wrapped and rich texts have no single line width to measure, and a label of width 0
        // shows nothing that could be cut.
        if (!showing(l, top) || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(l->text()) || l->width() == 0)
            continue;
        const QString t = shown(l->text());
        // Lines are measured one by one, as the longest decides. The room is what the frame
        // leaves, less the margin on both sides and the indent; QLabel's default indent of -1
        // counts as 0.
        for (const QString& line : t.split(QLatin1Char('\n')))
            report(l, line, l->fontMetrics().horizontalAdvance(line),
                   l->contentsRect().width() - 2 * l->margin() - qMax(0, l->indent()));
    }
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>()) {
        if (!showing(b, top) || b->text().isEmpty() || b->width() == 0)
            continue;
        const QString t = shown(b->text());
        // Room the style takes beside the text: margin and both frame edges on a push button, the
        // box or circle and its gap on check boxes and radio buttons. Other buttons get no
        // allowance. With a text of 60, a margin of 6 and a frame of 2 a push button needs 60 + 6
        // + 4 = 70, so a width of 69 is reported.
        int pad = 0;
        if (qobject_cast<QPushButton*>(b))
            pad = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                  2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        else if (qobject_cast<QCheckBox*>(b))
            pad = b->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b) +
                  b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else if (qobject_cast<QRadioButton*>(b))
            pad = b->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b) +
                  b->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        report(b, t, b->fontMetrics().horizontalAdvance(t) + pad, b->width());
    }
    for (QGroupBox* g : top->findChildren<QGroupBox*>()) {
        if (!showing(g, top) || g->title().isEmpty() || g->width() == 0)
            continue;
        const QString t = shown(g->title());
        report(g, t, g->fontMetrics().horizontalAdvance(t), g->width());
    }
    for (QAbstractItemView* v : top->findChildren<QAbstractItemView*>()) {
        if (!showing(v, top) || !v->model())
            continue;
        // Tables and trees keep their heading under different names; a list or another view has
        // none, stays at null and is passed over.
        QHeaderView* h = nullptr;
        if (auto* tv = qobject_cast<QTableView*>(v))
            h = tv->horizontalHeader();
        else if (auto* trv = qobject_cast<QTreeView*>(v))
            h = trv->header();
        if (!h || h->isHidden())
            continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < h->count(); ++c) {
            // A section squeezed to one pixel or less is treated like a hidden one: its heading is
            // not meant to be read. The index c is the logical column for the header and the model
            // alike, so columns that were moved still match their headings.
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 1)
                continue;
            const QString t = v->model()->headerData(c, Qt::Horizontal).toString();
            if (t.isEmpty())
                continue;
            // A heading of several lines needs the width of its longest line plus the header
            // margin on both sides, and the lines that do not fit are reported one by one.
            for (const QString& line : t.split(QLatin1Char('\n')))
                report(v, QStringLiteral("column %1: %2").arg(c).arg(line),
                       h->fontMetrics().horizontalAdvance(line) + margin, h->sectionSize(c));
            // A heading of digits alone is a column number, not a caption.
            if (static const QRegularExpression digits(QStringLiteral("^\\s*\\d+\\s*$")); digits.match(t).hasMatch())
                out << QStringLiteral("%1 column %2 is headed \"%3\"").arg(v->objectName()).arg(c).arg(t.trimmed());
        }
    }
    return out;
}

// Keys that two shown controls of one window answer to, each as
// "Alt+K: <first> \"<caption>\", <second> \"<caption>\"": the second one
// can only be reached by pressing the key twice.
QStringList mnemonicClashes(QWidget* top)
{
    QStringList out;
    // Maps a key such as "Alt+S" to the first control found with it. That entry is never replaced,
    // so a third control on the same key is reported against the first one too.
    QHash<QString, QString> owner;
    auto take = [&](const QString& caption, const QString& who) {
        // Empty when the caption marks no key; "&&" marks none.
        const QString key = QKeySequence::mnemonic(caption).toString();
        if (key.isEmpty())
            return;
        const QString me = QStringLiteral("%1 \"%2\"").arg(who, shown(caption));
        if (const auto it = owner.constFind(key); it != owner.constEnd())
            out << QStringLiteral("%1: %2, %3").arg(key, *it, me);
        else
            owner.insert(key, me);
    };
    // Buttons are taken first, then labels, then tabs, so in a clash between kinds the button is
    // named as the first.
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
        if (showing(b, top))
            take(b->text(), b->objectName());
    // A label answers to its key by passing the focus to its buddy. Without a buddy, or with a
    // hidden one, the mark does nothing, and the buddy is the control named in the report.
    for (QLabel* l : top->findChildren<QLabel*>())
        if (showing(l, top) && l->buddy() && showing(l->buddy(), top))
            take(l->text(), l->buddy()->objectName());
    // Each tab has a key of its own. The bar is named by its parent, which it surely has, being
    // found as a child of top.
    for (QTabBar* t : top->findChildren<QTabBar*>())
        if (showing(t, top))
            for (int i = 0; i < t->count(); ++i)
                take(t->tabText(i), t->parentWidget()->objectName() + QStringLiteral(" tab"));
    return out;
}

class ScreenFitTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function only, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The test creates windows by name through WindowRegistry, so the groups are registered
        // before it runs.
        CoreWindows::registerAll();
        PrintingWindows::registerAll();
        MastersWindows::registerAll();
        AccountsWindows::registerAll();
        SalesTestWindows::registerAll();
        PurchaseWindows::registerAll();
    }
};

TEST_P(ScreenFitTest, EveryMainMenuWindowFitsTheScreenAndShowsItsCaptionsWhole)
{
    // Faults are gathered over all windows and reported together at the end, so one run shows the
    // whole list instead of stopping at the first window.
    QStringList faults;
    QSet<QString> seen;
    for (const MenuTree::Item& item : MenuTree::items()) {
        if (item.kind != MenuTree::Kind::Window || !WindowRegistry::itemAvailable(item, st().backEnd()))
            continue;
        const QString name = WindowRegistry::windowOf(item, st().backEnd());
        // The same window under another document id is opened again, as its captions and columns
        // may differ; a second menu item with the same window and id is skipped.
        const QString key = name + QLatin1Char('/') + QString::number(item.docId);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        OpenRequest req{item.name, item.docId, item.title, item.args};
        // A QPointer turns null when its window is deleted, so a window that goes away while it is
        // shown or while events run is noticed below instead of being used.
        QPointer<QWidget> w(WindowRegistry::create(name, st(), req));
        if (!w)
            continue;
        w->show();
        // Lets the pending layout and show events run; sizes taken before that need not be those
        // the user sees.
        QCoreApplication::processEvents();
        if (!w)
            continue;
        const QString where = QStringLiteral("%1 (%2)").arg(name, item.name);
        if (w->width() > kScreenWidth || w->height() > kScreenHeight)
            faults << QStringLiteral("%1 opens at %2 x %3").arg(where).arg(w->width()).arg(w->height());
        // A window may open small enough and still have contents that ask for more, so the
        // layout's least size is held against the screen as well.
        const QSize least = w->minimumSizeHint();
        if (least.width() > kScreenWidth || least.height() > kScreenHeight)
            faults << QStringLiteral("%1 needs at least %2 x %3").arg(where).arg(least.width()).arg(least.height());
        for (const QString& cut : cutCaptions(w.data()))
            faults << where + QStringLiteral(": ") + cut;
        // Captions that the counter, the bill-wise outstanding report, the
        // final accounts and the multiple ledger's two graphics modes have
        // always carried; their users know the keys.
        static const QSet<QString> kept = {QStringLiteral("FrmSalCounter Alt+S"), QStringLiteral("rptBWOST Alt+E"),
                                           QStringLiteral("RptPNL Alt+S"), QStringLiteral("RptBS Alt+S"),
                                           QStringLiteral("RptLedgerMulti Alt+G")};
        // The text before the first colon is the key, so a clash in FrmSalCounter on Alt+S is
        // looked up as "FrmSalCounter Alt+S". An entry covers that key in that window alone; other
        // keys there are still reported.
        for (const QString& clash : mnemonicClashes(w.data()))
            if (!kept.contains(name + QLatin1Char(' ') + clash.section(QLatin1Char(':'), 0, 0)))
                faults << where + QStringLiteral(" answers ") + clash;
        // With delete on close switched off, the delete below is what ends the window. Events left
        // over and boxes recorded are then cleared away, so that the next window starts afresh.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w.data();
        QCoreApplication::processEvents();
        rec.clear();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_BOTH_BACKENDS(ScreenFitTest);

}  // namespace
