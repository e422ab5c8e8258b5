/*
 * Lays out a folder chooser with an action button and a Cancel button, and keeps the folder in use
 * in m_root. The constructor connects Cancel alone; what cmdBackUp does is left to the user of the
 * class.
 */
#include "core/ui/DataFolderWindow.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/frmMsg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

DataFolderWindow::DataFolderWindow(AppState& st, const QString& name, const QString& title,
                                   const QString& folderCaption, const QString& actionCaption, QWidget* parent)
    : QDialog(parent), m_st(st)
{
    setObjectName(name);
    setWindowTitle(title);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(folderCaption, this));
    m_folders = folderList(this);
    Drive1 = m_folders.drives;
    Dir1 = m_folders.folders;
    root->addWidget(Drive1);
    root->addWidget(Dir1);
    cmdBackUp = WindowBuild::button(this, actionCaption, QStringLiteral("cmdBackUp"));
    cmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    root->addLayout(WindowBuild::buttonRow({cmdBackUp, cmdCancel}));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after folderList(), since setFolder() selects in the lists that it made.
    setFolder(st.dataFolder.isEmpty() ? QDir::homePath() : st.dataFolder);
}

QString DataFolderWindow::chosenFolder() const
{
    // m_root is what setFolder() was last given, as an absolute path, so the answer is not empty
    // when nothing is highlighted.
    const QString folder = m_folders.highlighted();
    return folder.isEmpty() ? m_root : folder;
}

void DataFolderWindow::setFolder(const QString& path)
{
    m_root = QDir(path).absolutePath();
    m_folders.select(m_root);
}

QWidget* DataFolderWindow::showWait(const QString& text)
{
    auto* w = new frmMsg(this);
    w->Label1->setText(text);
    w->show();
    // Painted at once, because the work that waitWhile() runs next may hold up the event loop.
    // waitWhile() deletes the window, also when the work throws.
    w->repaint();
    return w;
}
