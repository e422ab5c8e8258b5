// The frame of the backup and restore windows: a drive list, a folder list
// and the action and Cancel buttons; the chosen folder is the highlighted
// folder, or the list's current folder when none is highlighted.
#pragma once

#include "core/AppState.h"
#include "core/ui/FolderList.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>

class DataFolderWindow : public QDialog {
    Q_OBJECT
public:
    DataFolderWindow(AppState& st, const QString& name, const QString& title, const QString& folderCaption,
                     const QString& actionCaption, QWidget* parent);

    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QPushButton* cmdBackUp = nullptr;
    QPushButton* cmdCancel = nullptr;

    QString chosenFolder() const;
    // Moves the folder list to the folder and highlights it.
    void setFolder(const QString& path);

protected:
    AppState& m_st;
    // Shows the "Please wait..." window with the text while the work runs.
    template <class F>
    auto waitWhile(const QString& text, F&& work);

private:
    QWidget* showWait(const QString& text);
    FolderList m_folders;
    QString m_root;
};

template <class F>
auto DataFolderWindow::waitWhile(const QString& text, F&& work)
{
    QWidget* wait = showWait(text);
    struct Close {
        QWidget* w;
        ~Close() { delete w; }
    } close{wait};
    return work();
}
