/*
 * Collects the controls of a window into a flat list and clears, disables or enables them in one
 * pass. Both clearing functions share the same input clearing; ClearCtrls then adds grids and
 * tagged labels, ClearDisableCtrls the disabling. The inner widgets of a combo, spin box or item
 * view are left out of the list, so the outer control alone is handled.
 */
#include "core/ui/LibProc01.h"

#include "core/ui/DateField.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>

namespace LibProc01 {

namespace {

// A widget that is a part of another control (a combo's text field, a
// spin box's editor, a view's scroll bar or cell editor) is not a control.
bool isPartOfControl(const QWidget* w, const QWidget* window)
{
    // The walk starts at the parent, so a combo is not taken as part of itself, and ends at the
    // window, so whatever holds the window does not matter.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool isControl(const QWidget* w)
{
    // Group boxes and plain containers match nothing here, so they are not disabled themselves.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QLabel*>(w);
}

QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> out;
    if (!window)
        return out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isControl(w) && !isPartOfControl(w, window))
            out << w;
    return out;
}

void untick(QAbstractButton* b)
{
    if (!b->isCheckable())
        return;
    // An option button of an exclusive group cannot be turned off on its own.
    QButtonGroup* group = b->group();
    // Both kinds of exclusivity are remembered and lifted, since either one makes Qt ignore
    // setChecked(false) on the checked button; they are put back afterwards, so later clicks
    // exclude each other again.
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = b->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

// Text boxes, lists, check boxes and option buttons.
void clearInputs(const QList<QWidget*>& controls)
{
    for (QWidget* w : controls) {
        // A date field keeps its date, as the date pickers did.
        if (qobject_cast<DateField*>(w))
            continue;
        if (auto* le = qobject_cast<QLineEdit*>(w))
            le->clear();
        else if (auto* te = qobject_cast<QTextEdit*>(w))
            te->clear();
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            pe->clear();
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            // With the index already at -1 this changes nothing, so text typed into an editable
            // combo has to be cleared separately.
            cb->setCurrentIndex(-1);
            if (cb->isEditable())
                cb->clearEditText();
        } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
            // The current row is separate from the selection and would otherwise stay on the old
            // item.
            lw->clearSelection();
            lw->setCurrentRow(-1);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            untick(static_cast<QAbstractButton*>(w));
    }
}

}  // namespace

void ClearCtrls(QWidget* window)
{
    const QList<QWidget*> controls = controlsOf(window);
    clearInputs(controls);
    for (QWidget* w : controls) {
        if (auto* fg = qobject_cast<QTableWidget*>(w)) {
            if (fg->objectName().compare(QLatin1String("fgExt"), Qt::CaseInsensitive) == 0)
                continue;
            // Going through 0 rows drops the cells' items; setting 1 at once would keep the first
            // row's contents.
            fg->setRowCount(0);
            fg->setRowCount(1);
        } else if (auto* lbl = qobject_cast<QLabel*>(w)) {
            if (lbl->property("tag").toString().trimmed().toUpper() == QLatin1String("VAL"))
                lbl->clear();
        }
    }
}

void ClearDisableCtrls(QWidget* window)
{
    const QList<QWidget*> controls = controlsOf(window);
    clearInputs(controls);
    // Labels stay enabled so that they are not drawn greyed.
    for (QWidget* w : controls)
        if (!qobject_cast<QLabel*>(w))
            w->setEnabled(false);
}

void EnableCtrls(QWidget* window)
{
    for (QWidget* w : controlsOf(window))
        w->setEnabled(true);
}

}  // namespace LibProc01
