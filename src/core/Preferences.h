// The flags behind the company preferences (NewMst.NewRes1 to NewRes3) and
// the entry-form settings (FormDef.Ext1): which character each sits at, what
// it is called on screen, and the values it can take. Windows show these and
// write the characters back; the readers are in Options.
#pragma once

#include "core/Connection.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Preferences {

struct Choice {
    QString value;  // the one character stored
    QString caption;
};

struct Flag {
    int which = 1;  // 1, 2, 3: NewRes1..3 (company); 0: FormDef.Ext1
    int pos = 0;    // 1-based character
    QString name;   // control name ("cboRoundCode", "chkAutoUpPurRate")
    QString group;  // the frame it is shown in
    QString caption;
    QList<Choice> choices;  // a check box has two: [unticked, ticked]
    bool check = false;
    QString fallback;  // value shown when the stored character is none of the choices
};

const QList<Flag>& CompanyFlags();
const QList<Flag>& FormFlags();

// Character pos of s replaced by c; a shorter string is first padded with "0".
QString SetChar(const QString& s, int pos, QChar c);
// The choice value that stands for the stored string's character at the flag.
QString ValueOf(const Flag& f, const QString& stored);

// --- company preferences

struct CompanyStrings {
    QString res1, res2, res3;
};
CompanyStrings LoadCompany(Connection& sys, int newId);
// The strings with the given flag values (by flag name) written in. NewRes1 is
// written from position 1 to 43 (6 and 25 always "0") and ends there; NewRes2
// keeps everything outside the flags it sets.
CompanyStrings ApplyCompany(const CompanyStrings& current, const QHash<QString, QString>& values);
void SaveCompany(Connection& sys, int newId, const CompanyStrings& s);

// FormDef.Ext1 with the given flag values written in.
QString ApplyForm(const QString& current, const QHash<QString, QString>& values);

}  // namespace Preferences
