// The drive list Drive1 and the folder list Dir1 of a window that picks a
// folder: every drive of the machine, and its folders over a file-system model.
#pragma once

class QComboBox;
class QFileSystemModel;
class QTreeView;
class QWidget;

struct FolderList {
    QComboBox* drives;
    QTreeView* folders;
    QFileSystemModel* model;
};
FolderList folderList(QWidget* parent);
