// Entry form settings: the options of each entry window (FormDef.Ext1) for
// the open company and year, and which window a routed menu item opens.
#pragma once

#include "core/AppState.h"
#include "core/EntryForms.h"
#include "core/ui/WidgetsFwd.h"

#include <QHash>
#include <QWidget>

class FlagPanel;

class frmEntryFormSet : public QWidget {
    Q_OBJECT
public:
    explicit frmEntryFormSet(AppState& st, QWidget* parent = nullptr);

    QListWidget* lstForms = nullptr;
    QLabel* lblForm = nullptr;
    FlagPanel* flags = nullptr;
    QHash<QString, QComboBox*> cboRoutes;  // by menu name
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadForms();
    bool cmdSave_Click();

private:
    void showForm(int row);
    void keepCurrent();
    AppState& m_st;
    QList<EntryForms::FormRow> m_rows;
    QHash<QString, QString> m_pending;  // edited option strings by form name
    int m_row = -1;
    bool m_dirty = false;
};
