// "BackUp Data": copies every database file of the data folder into a chosen
// folder, and tells every file it could not copy.
#pragma once

#include "core/ui/DataFolderWindow.h"

class frmBackUp : public DataFolderWindow {
    Q_OBJECT
public:
    explicit frmBackUp(AppState& st, QWidget* parent = nullptr);
    bool cmdBackUp_Click();
};
