/*
 * Fills and adapts the widgets of an entry window: it chooses combo entries, presets date pickers
 * and applies customisation rows read from the database. The customisation reads all its rows
 * before touching a widget, then looks widgets up by object name without regard to case. Each
 * function returns at once when given no widget.
 */
#include "core/ui/LXUtil01Ui.h"

#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"

#include "core/LXUtil01.h"
#include "core/LibFun01.h"
#include "core/Msg.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

namespace LXUtil01 {

void SelectComboText(QComboBox* cbo, long long itemData, const QString& text)
{
    if (!cbo)
        return;
    if (!text.isEmpty()) {
        // Both sides are trimmed and put in capitals, so " Cash" finds the entry "CASH "; the box
        // then shows that entry and not the spelling passed in.
        const QString want = text.trimmed().toUpper();
        for (int i = 0; i < cbo->count(); ++i)
            if (cbo->itemText(i).trimmed().toUpper() == want) {
                cbo->setCurrentIndex(i);
                return;
            }
        if (!cbo->isEditable()) {
            Msg::show({QStringLiteral("Informative message"),
                       QStringLiteral("(Util-01/04) 'Text' property is read-only 383 ") + cbo->objectName(),
                       Msg::Icon::Information, Msg::Ok, Msg::Ok});
            return;
        }
        // Dropping the current entry also blanks the edit field, so the text has to be set after
        // it.
        cbo->setCurrentIndex(-1);
        cbo->setEditText(text);
        return;
    }
    if (itemData > 0) {
        // An entry without numeric item data reads as 0 and cannot match, since itemData is above
        // 0 here.
        for (int i = 0; i < cbo->count(); ++i)
            if (cbo->itemData(i).toLongLong() == itemData) {
                cbo->setCurrentIndex(i);
                return;
            }
        return;
    }
    cbo->setCurrentIndex(-1);
}

void SetDefaultDates(const AppState& st, QWidget* window, const QDate& today)
{
    if (!window)
        return;
    const QDate d = DefaultDate(st, today);
    for (DateField* dtp : window->findChildren<DateField*>())
        dtp->setDate(d);
}

namespace {

QList<QWidget*> named(QWidget* window, const QString& name)
{
    QList<QWidget*> out;
    // Unnamed widgets have an empty object name, so an empty name would match all of them and a
    // row with a blank label name could hide them.
    if (name.isEmpty())
        return out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            out << w;
    return out;
}

}  // namespace

void ApplyFormCustomisation(AppState& st, QWidget* window, int docId)
{
    if (!window)
        return;
    QList<FormCustomRow> rows;
    if (!ErrorBox::guardWith(
            [&] { rows = FormCustomisation(st, docId); },
            [&](const DbError& e) { LibFun01::ShowReadError(e, st.gcnSet ? st.gcnSet->name() : QString()); }))
        return;
    for (const FormCustomRow& r : rows) {
        if (r.CtrlType.compare(QLatin1String("FG"), Qt::CaseInsensitive) == 0) {
            const int col = static_cast<int>(LibFun01::Val(r.CtrlName2));
            for (QWidget* w : named(window, QStringLiteral("Fg"))) {
                auto* fg = qobject_cast<QTableView*>(w);
                // The column is checked against the model because it comes from stored text; for a
                // grid of 5 columns only 0 to 4 pass.
                if (!fg || !fg->model() || col < 0 || col >= fg->model()->columnCount())
                    continue;
                if (r.Required == 0)
                    fg->setColumnHidden(col, true);
                else if (auto* tw = qobject_cast<QTableWidget*>(fg))
                    tw->setHorizontalHeaderItem(col, new QTableWidgetItem(r.CtrlCaption));
                else
                    fg->model()->setHeaderData(col, Qt::Horizontal, r.CtrlCaption);
            }
            continue;
        }
        for (const QString& name : {r.CtrlName, r.CtrlName2, r.CtrlLblname})
            for (QWidget* w : named(window, name))
                w->setVisible(r.Required != 0);
        for (QWidget* w : named(window, r.CtrlLblname))
            if (auto* lbl = qobject_cast<QLabel*>(w))
                lbl->setText(r.CtrlCaption);
    }
}

}  // namespace LXUtil01
