// Text clean-up for values that go into SQL, formulas and export files, and
// the default date of a new document.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QList>
#include <QString>

namespace LXUtil01 {

// Trimmed, every apostrophe removed, trimmed again.
QString RemApos(const QString& text);
// Trimmed, every comma removed, upper-cased, trimmed.
QString RemComma(const QString& text);
// Removes ' / : ; ? | \ ` ~ ! @ # $ % ^ & * and the double quote; blanks, "<"
// and ">" stay. The lvalue form changes the caller's text too and returns it.
QString RemSpclChr(const QString& text);
QString RemSpclChr(QString& text);

// Date a new document's pickers start with: the last document's date when it
// lies in the open year, else today when today does, else the year's first day
// (today before the year) or last day (today after it).
QDate DefaultDate(const AppState& st, const QDate& today = QDate::currentDate());

// One customisation row of an entry window (FormDef1 joined with FormDef2).
struct FormCustomRow {
    QString CtrlType;
    QString CtrlName;
    QString CtrlName2;
    QString CtrlLblname;
    QString CtrlCaption;
    int Required = 0;
};
// The open company's customisation rows of a document kind, ordered by
// control type (settings connection); throws DbError.
QList<FormCustomRow> FormCustomisation(AppState& st, int docId);

}  // namespace LXUtil01
