/*
 * Pairs a list of drives with a folder tree over one file system model. Choosing a drive moves the
 * tree to it, while select and highlighted turn a path into a model index and back.
 */
#include "core/ui/FolderList.h"

#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>

FolderList folderList(QWidget* parent)
{
    FolderList f;
    f.drives = WindowBuild::listField(parent, QStringLiteral("Drive1"), false);
    for (const QFileInfo& d : QDir::drives())
        f.drives->addItem(d.absoluteFilePath());
    f.model = new QFileSystemModel(parent);
    f.model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    f.model->setRootPath(QString());
    f.folders = WindowBuild::named<QTreeView>(parent, QStringLiteral("Dir1"));
    f.folders->setModel(f.model);
    for (int c = 1; c < f.model->columnCount(); ++c)
        f.folders->hideColumn(c);
    f.folders->setHeaderHidden(true);
    // Captured by value once its members are set, since f is a local; the copy points to the same
    // widgets. Connecting after the drives are added keeps the filling from moving the tree, and
    // an unreadable drive leaves it where it was.
    QObject::connect(f.drives, &QComboBox::currentTextChanged, f.folders, [f](const QString& drive) {
        if (QDir(drive).isReadable())
            f.select(drive);
    });
    return f;
}

void FolderList::select(const QString& path) const
{
    // A folder that is not there leaves nothing highlighted.
    const QModelIndex i = model->index(QDir(path).absolutePath());
    folders->setCurrentIndex(i);
    folders->scrollTo(i);
}

QString FolderList::highlighted() const
{
    const QModelIndex i = folders->currentIndex();
    return i.isValid() ? model->filePath(i) : QString();
}
