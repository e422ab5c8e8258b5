#include "core/ui/DataFolderWindow.h"

#include "core/ui/FolderList.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/frmMsg.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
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
    const FolderList folders = folderList(this);
    Drive1 = folders.drives;
    Dir1 = folders.folders;
    m_model = folders.model;
    root->addWidget(Drive1);
    root->addWidget(Dir1);
    cmdBackUp = WindowBuild::button(this, actionCaption, QStringLiteral("cmdBackUp"));
    cmdCancel = WindowBuild::button(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    root->addLayout(WindowBuild::buttonRow({cmdBackUp, cmdCancel}));
    connect(Drive1, &QComboBox::currentTextChanged, this, [this](const QString& drive) {
        // A drive that is not ready leaves the list where it was.
        if (QDir(drive).isReadable())
            setFolder(drive);
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFolder(st.dataFolder.isEmpty() ? QDir::homePath() : st.dataFolder);
}

QString DataFolderWindow::chosenFolder() const
{
    const QModelIndex i = Dir1->currentIndex();
    return i.isValid() ? m_model->filePath(i) : m_root;
}

void DataFolderWindow::setFolder(const QString& path)
{
    m_root = QDir(path).absolutePath();
    const QModelIndex i = m_model->index(m_root);
    Dir1->setCurrentIndex(i);
    Dir1->scrollTo(i);
}

QWidget* DataFolderWindow::showWait(const QString& text)
{
    auto* w = new frmMsg(this);
    w->Label1->setText(text);
    w->show();
    w->repaint();
    return w;
}
