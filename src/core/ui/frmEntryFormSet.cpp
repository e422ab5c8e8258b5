/*
 * Edits the option string of each entry form and the form that each routed menu item opens.
 * Choosing a form in the list first stores the edits of the one being left in a pending map, then
 * loads the new one into the flag panel, so several forms can be edited before one save. Saving
 * writes the pending strings and the changed routes, then reloads everything. The current row and
 * the dirty flag say whose edits the panel holds.
 */
#include "core/ui/frmEntryFormSet.h"

#include "core/ui/SaveClose.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "core/Preferences.h"
#include "core/ui/FlagPanel.h"
#include "core/ui/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmEntryFormSet::frmEntryFormSet(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmEntryFormSet"));
    setWindowTitle(QStringLiteral("Entry Form Settings"));
    auto* top = new QHBoxLayout;
    lstForms = WindowBuild::named<QListWidget>(this, QStringLiteral("lstForms"));
    lstForms->setProperty("tag", QStringLiteral("NOENTER"));
    lstForms->setMinimumWidth(300);
    top->addWidget(lstForms);
    auto* right = new QVBoxLayout;
    lblForm = WindowBuild::named<QLabel>(this, QStringLiteral("lblForm"));
    right->addWidget(lblForm);
    flags = new FlagPanel(Preferences::FormFlags(), 2, this);
    right->addWidget(flags);
    auto* routes = WindowBuild::named<QGroupBox>(this, QStringLiteral("fraRoutes"),
                                                 QStringLiteral("Entry form of the menu items"));
    auto* routeForm = new QFormLayout(routes);
    for (const EntryForms::Route& r : EntryForms::Routes()) {
        auto* cbo = WindowBuild::named<QComboBox>(routes, QStringLiteral("cboRoute") + r.menuName);
        // Carries an empty form name, which is what a save passes to SetRoute when this entry is
        // newly chosen.
        cbo->addItem(QStringLiteral("(none)"), QString());
        for (const QString& f : r.forms) {
            // The form name itself is shown when no known form matches it.
            QString caption = f;
            for (const EntryForms::KnownForm& k : EntryForms::KnownForms())
                if (k.formName.compare(f, Qt::CaseInsensitive) == 0)
                    caption = k.caption;
            cbo->addItem(caption, f);
        }
        routeForm->addRow(r.caption + QStringLiteral(" :"), cbo);
        cboRoutes.insert(r.menuName, cbo);
    }
    right->addWidget(routes);
    right->addStretch(1);
    top->addLayout(right, 1);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    const SaveClose::Buttons foot = SaveClose::addRow(this, lay, {}, [this] { cmdSave_Click(); });
    cmdSave = foot.save;
    cmdClose = foot.close;

    connect(lstForms, &QListWidget::currentRowChanged, this, &frmEntryFormSet::showForm);
    // Only marks the panel as edited; the new string is worked out later in keepCurrent.
    connect(flags, &FlagPanel::changed, this, [this] { m_dirty = true; });
    LoadForms();
    resize(980, 560);
}

void frmEntryFormSet::LoadForms()
{
    // Pending edits and the current row are dropped first. Otherwise the showForm call below would
    // make keepCurrent store old panel values under a row of the new list.
    m_pending.clear();
    m_dirty = false;
    m_row = -1;
    ErrorBox::guard(QStringLiteral("Entry Form Settings"), [&] {
        m_rows = EntryForms::FormRows(m_st);
        for (auto it = cboRoutes.begin(); it != cboRoutes.end(); ++it) {
            const QString routed = EntryForms::RoutedForm(m_st, it.key());
            // Index 0 is "(none)" and stays chosen when the routed form is not among the entries;
            // the search therefore starts at 1.
            int i = 0;
            for (int k = 1; k < it.value()->count(); ++k)
                if (it.value()->itemData(k).toString().compare(routed, Qt::CaseInsensitive) == 0)
                    i = k;
            it.value()->setCurrentIndex(i);
        }
    });
    // Blocks the list's signals to the end of the method, so clearing and filling it does not call
    // showForm. That is why showForm(0) is called directly below.
    const QSignalBlocker block(lstForms);
    lstForms->clear();
    for (const EntryForms::FormRow& r : m_rows) {
        auto* item = new QListWidgetItem(r.caption, lstForms);
        if (!r.stored) {  // no settings yet: shown greyed until saved
            item->setForeground(lstForms->palette().color(QPalette::Disabled, QPalette::Text));
            item->setToolTip(QStringLiteral("No settings saved yet"));
        }
    }
    lstForms->setCurrentRow(-1);
    if (!m_rows.isEmpty()) {
        lstForms->setCurrentRow(0);
        showForm(0);
    }
}

void frmEntryFormSet::keepCurrent()
{
    // Untouched forms get no pending entry, so a save does not write them.
    if (m_row < 0 || !m_dirty)
        return;
    const QString name = m_rows[m_row].formName;
    // Builds on the pending string if there is one. If form A is edited, then B, then A again, the
    // second edit of A is applied on top of the first.
    m_pending.insert(name, Preferences::ApplyForm(m_pending.value(name, m_rows[m_row].ext1), flags->values()));
    m_dirty = false;
}

void frmEntryFormSet::showForm(int row)
{
    // Must come before m_row changes, because the panel still holds the values of the previous
    // row.
    keepCurrent();
    m_row = row;
    if (row < 0 || row >= m_rows.size())
        return;
    const EntryForms::FormRow& r = m_rows[row];
    lblForm->setText(QStringLiteral("<b>%1</b> (%2)").arg(r.caption.toHtmlEscaped(), r.formName));
    flags->load({{0, m_pending.value(r.formName, r.ext1)}});
    // Cleared after the load, so a change signal raised by filling the panel does not count as an
    // edit.
    m_dirty = false;
}

bool frmEntryFormSet::cmdSave_Click()
{
    // The form on show has its edits only in the panel until this call.
    keepCurrent();
    if (!ErrorBox::guard(QStringLiteral("Save entry form settings"), [&] {
            // A failure leaves the pending map as it is, so another save writes the same strings
            // again.
            for (auto it = m_pending.constBegin(); it != m_pending.constEnd(); ++it)
                EntryForms::SaveFormString(m_st, it.key(), it.value());
            for (auto it = cboRoutes.constBegin(); it != cboRoutes.constEnd(); ++it) {
                const QString chosen = it.value()->currentData().toString();
                // Unchanged routes are not written; names that differ only in case count as the
                // same.
                if (chosen.compare(EntryForms::RoutedForm(m_st, it.key()), Qt::CaseInsensitive) != 0)
                    EntryForms::SetRoute(m_st, it.key(), chosen);
            }
        })) {
        return false;
    }
    // LoadForms goes back to the first row, so the position is remembered and restored if the new
    // list is long enough.
    const int row = m_row;
    LoadForms();
    if (row >= 0 && row < lstForms->count())
        lstForms->setCurrentRow(row);
    Msg::info(QStringLiteral("The entry form settings have been saved."));
    return true;
}
