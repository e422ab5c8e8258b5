// "Restore Data": copies the database files of a chosen folder into the data
// folder after a safety copy; refuses to replace a database the program has
// open, and tells every file it could not copy.
#pragma once

#include "core/ui/DataFolderWindow.h"

class frmRestore : public DataFolderWindow {
    Q_OBJECT
public:
    explicit frmRestore(AppState& st, QWidget* parent = nullptr);
    bool cmdBackUp_Click();
};
