// The drive list Drive1 and the folder list Dir1 of a window that picks a
// folder: every drive of the machine, and its folders over a file-system model.
#pragma once

#include <QString>
#include "core/ui/WidgetsFwd.h"

class QFileSystemModel;

struct FolderList {
    QComboBox* drives = nullptr;
    QTreeView* folders = nullptr;
    QFileSystemModel* model = nullptr;
    // Moves the list to the folder and highlights it (nothing when it is not there).
    void select(const QString& path) const;
    // The highlighted folder; empty when none is.
    QString highlighted() const;
};
// A drive chosen moves the folder list to it; one that is not ready leaves
// the list where it was.
FolderList folderList(QWidget* parent);
