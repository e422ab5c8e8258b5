// "Restore Data": copies the database files of a chosen folder into the data
// folder after a safety copy. The program's own connections close for it and
// open again afterwards; a database another workstation uses is refused, and
// every file it could not copy is told.
#pragma once

#include "core/ui/DataFolderWindow.h"

class frmRestore : public DataFolderWindow {
    Q_OBJECT
public:
    explicit frmRestore(AppState& st, QWidget* parent = nullptr);
    bool cmdBackUp_Click();
};
