// Entry-form settings of the settings database: the option string and menu
// routing of each entry window (FormDef), and the customisable controls of the
// entry windows (FormDef1 headers, FormDef2 rows).
#pragma once

#include "core/AppState.h"

#include <QList>
#include <QString>

namespace EntryForms {

// --- FormDef

struct KnownForm {
    QString formName;
    QString caption;  // as the settings list shows it
};
// The entry windows whose settings the list offers.
const QList<KnownForm>& KnownForms();

struct FormRow {
    QString formName;
    QString caption;
    QString ext1;
    QString menuName;
    bool stored = false;  // a FormDef row exists for the company and year
};
// The known windows and any other FormDef rows of the company and year.
QList<FormRow> FormRows(AppState& st);
// Writes the window's option string, adding its row when it has none.
void SaveFormString(AppState& st, const QString& formName, const QString& ext1);

// A menu item the entry-form settings route to one of several windows.
struct Route {
    QString menuName;
    QString caption;
    QStringList forms;
};
const QList<Route>& Routes();
// The window FormDef names for the menu item; "" when none does.
QString RoutedForm(AppState& st, const QString& menuName);
// Makes formName the one window of the menu item (empty: none).
void SetRoute(AppState& st, const QString& menuName, const QString& formName);

inline const QString MsgNoRoute =
    QStringLiteral("You have not defined which entry form you want to work on.Please go to menu 'Utilities\\Entry "
                   "Form Setting' then start working.");

// --- FormDef1 / FormDef2

struct Definition {
    int formDef1Id = 0;
    int docId = 0;
    QString caption;  // the kind's name, or the window's name
};
// Customisable windows by document kind.
QList<Definition> Definitions(AppState& st);
// The definition of a document kind (no company condition); 0 when none.
int DefinitionOf(AppState& st, int docId);

struct Control {
    long long formDef2Id = 0;
    QString caption;
    bool required = false;
};
// The definition's rows that have a caption.
QList<Control> Controls(AppState& st, int formDef1Id);
// Saves Required of every row, each in its own transaction.
void SaveRequired(AppState& st, const QList<Control>& rows);

}  // namespace EntryForms
