/*
 * Shows the controls of a chosen document's entry form and lets the user mark each one as required
 * or not. Choosing a document reads its controls into a row list that the grid mirrors, index by
 * index. Toggling changes the list and the cell together, and saving passes the list, not the cell
 * texts, to the database code. Reset goes through a separate routine and then reads the controls
 * again.
 */
#include "core/ui/frmFormDef.h"

#include "core/ui/SaveClose.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/LXUtil03.h"
#include "core/Msg.h"
#include "core/ui/KeyFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

frmFormDef::frmFormDef(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmFormDef"));
    setWindowTitle(QStringLiteral("Entry form customisation"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboDoc = WindowBuild::named<QComboBox>(this, QStringLiteral("cboDoc"));
    form->addRow(QStringLiteral("&Document :"), cboDoc);
    lay->addLayout(form);
    grdCtrl = WindowBuild::named<QTableWidget>(this, QStringLiteral("grdCtrl"), 0, 2);
    grdCtrl->setProperty("tag", QStringLiteral("NOENTER"));
    grdCtrl->setHorizontalHeaderLabels({QStringLiteral("Control"), QStringLiteral("Required (Y/N)")});
    grdCtrl->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdCtrl->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdCtrl->verticalHeader()->setVisible(false);
    // Cells cannot be typed into, so toggle is the only way to change an answer and the texts stay
    // in step with m_rows.
    grdCtrl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCtrl->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCtrl->setSelectionMode(QAbstractItemView::SingleSelection);
    lay->addWidget(grdCtrl, 1);
    cmdReset = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdReset"), QStringLiteral("&Reset"));
    const SaveClose::Buttons foot = SaveClose::addRow(this, lay, {cmdReset}, [this] { cmdSave_Click(); });
    cmdSave = foot.save;
    cmdClose = foot.close;

    // Filled before the index signal is connected, so adding the first document does not trigger a
    // load; the constructor calls LoadControls itself once all is connected.
    ErrorBox::guard(QStringLiteral("Entry form customisation"), [&] {
        for (const EntryForms::Definition& d : EntryForms::Definitions(m_st))
            cboDoc->addItem(d.caption, d.docId);
    });
    connect(cboDoc, &QComboBox::currentIndexChanged, this, &frmFormDef::LoadControls);
    // Space or a double click turns Yes into No and back.
    connect(grdCtrl, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { toggle(row); });
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), grdCtrl);
    // The key works only while the grid itself has the focus, so a space elsewhere in the window
    // is not taken.
    space->setContext(Qt::WidgetShortcut);
    connect(space, &QShortcut::activated, this, [this] { toggle(grdCtrl->currentRow()); });
    connect(cmdReset, &QPushButton::clicked, this, &frmFormDef::cmdReset_Click);
    LoadControls();
    resize(520, 560);
}

void frmFormDef::LoadControls()
{
    // Emptied before reading, so a failed read leaves an empty grid and not the previous
    // document's controls. Toggles that were not saved are lost when another document is chosen.
    m_rows.clear();
    grdCtrl->setRowCount(0);
    if (cboDoc->currentIndex() < 0)
        return;
    ErrorBox::guard(QStringLiteral("Entry form customisation"), [&] {
        // The list holds document ids, while controls are read by definition id, so one is looked
        // up from the other first.
        const int def = EntryForms::DefinitionOf(m_st, cboDoc->currentData().toInt());
        m_rows = EntryForms::Controls(m_st, def);
    });
    // Grid row i must show m_rows[i], because toggle uses the same index for both.
    grdCtrl->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        grdCtrl->setItem(i, 0, new QTableWidgetItem(m_rows[i].caption));
        auto* yn = new QTableWidgetItem(m_rows[i].required ? QStringLiteral("Yes") : QStringLiteral("No"));
        yn->setTextAlignment(Qt::AlignCenter);
        grdCtrl->setItem(i, 1, yn);
    }
}

void frmFormDef::toggle(int row)
{
    // The space key passes the grid's current row, which is -1 when no cell is current.
    if (row < 0 || row >= m_rows.size())
        return;
    // The list is changed first and the text is then taken from it: a required control goes from
    // true to false and its cell from Yes to No.
    m_rows[row].required = !m_rows[row].required;
    grdCtrl->item(row, 1)->setText(m_rows[row].required ? QStringLiteral("Yes") : QStringLiteral("No"));
}

bool frmFormDef::cmdSave_Click()
{
    // Saves the controls of the chosen document only, as m_rows holds no others.
    if (!ErrorBox::guard(QStringLiteral("Entry form customisation"), [&] { EntryForms::SaveRequired(m_st, m_rows); })) {
        return false;
    }
    Msg::show({QStringLiteral("Setting Saved"), QStringLiteral("Saved new settings"), Msg::Icon::Information, Msg::Ok,
               Msg::Ok});
    return true;
}

void frmFormDef::cmdReset_Click()
{
    if (cboDoc->currentIndex() < 0)
        return;
    ErrorBox::guard(QStringLiteral("ResetFormDef2"), [&] {
        LXUtil03::ResetFormDef2(m_st, EntryForms::DefinitionOf(m_st, cboDoc->currentData().toInt()));
    });
    // Runs after a failed reset too, so the grid shows what is stored and drops toggles that were
    // not saved.
    LoadControls();
}
