// The one design of the merge and the import windows: the source folder,
// the company picked there, the tick boxes, the run with its progress and
// its log. The import reads the older edition's files through copies of our
// own kind.
#pragma once

#include "core/ui/ToolWindow.h"
#include "core/ui/FolderList.h"
#include "exchange/CompanyMerge.h"
#include "core/ui/WidgetsFwd.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The company and year picked in the source folder.
class SourceCompanyPicker : public QDialog {
    Q_OBJECT
public:
    SourceCompanyPicker(const QString& name, const QList<CompanyMerge::SourceCompany>& companies,
                        QWidget* parent = nullptr);
    QTreeWidget* lvComp = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    int pickedNewId = 0, pickedOldId = 0;  // set by Ok

private:
    QList<CompanyMerge::SourceCompany> m_companies;
};

class MergeWindow : public ToolWindow {
    Q_OBJECT
public:
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* CmdSelComp = nullptr;
    QLabel* lblComp = nullptr;
    QLabel* lblCompName = nullptr;
    QComboBox* CboCompName = nullptr;
    QCheckBox* ChMaster = nullptr;
    QCheckBox* ChTrans = nullptr;
    QList<QCheckBox*> families;  // ChDC to ChCr, in the order of the run
    QLabel* Picture1 = nullptr;
    QProgressBar* PrgBar1 = nullptr;
    QProgressBar* PrgBar2 = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    QString strAppPath;
    int intSrcNewId = 0;
    int intSrcOldId = 0;

    // Moves the folder list to the folder and highlights it.
    void setFolder(const QString& path);
    QString highlightedFolder() const;

    void CmdSelComp_Click();
    void ChTrans_Click();
    void cmdOk_Click();

protected:
    MergeWindow(AppState& st, CompanyMerge::Kind kind, const QString& name, const QString& caption,
                const QString& pickerName, QWidget* parent);

private:
    // The place the source's databases are read from; the import first
    // copies the older files into a folder of its own.
    bool placeFor(const QString& folder, CompanyMerge::Place& place, std::unique_ptr<QTemporaryDir>& copies);
    bool prepareCompany(const QString& folder, const CompanyMerge::Place& place, int newId);
    bool prepareYear(const QString& folder, const CompanyMerge::Source& source);

    CompanyMerge::Kind m_kind;
    QString m_pickerName;
    FolderList m_folders;
    std::unique_ptr<CompanyMerge::Source> m_source;
    std::unique_ptr<QTemporaryDir> m_copies;
};
