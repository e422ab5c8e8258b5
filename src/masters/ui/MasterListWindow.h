// List window of a small master (godowns, cost centres, areas, terms): the
// rows of the table with New, Edit, Delete, Print and Close. New and Edit open
// the master's modal entry window; Delete asks after the usage test.
#pragma once

#include "core/AppState.h"
#include "masters/SmallMasters.h"
#include "core/ui/WidgetsFwd.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

class DbError;

class MasterListWindow : public QWidget {
    Q_OBJECT
public:
    enum class Print { Nothing, LocationList, TermList };

    struct Setup {
        QString windowName;   // FrmGdnMst
        QString caption;      // "Godown Master"
        QString listName;     // lvwGdnMst
        QString idLabelName;  // lblGdnId
        QStringList headers;  // the last one is the hidden id column
        QList<int> widthsTwips;
        Print print = Print::Nothing;
        int printDocId = 0;  // the kind of the location-list report
        QString tagDelete = QStringLiteral("Delete Data ");
        QString tagCheck = QStringLiteral("DelValid ");
    };

    MasterListWindow(AppState& st, SmallMasters::Kind kind, const Setup& setup, QWidget* parent = nullptr);
    ~MasterListWindow() override;

    QTreeWidget* lvw = nullptr;
    QLabel* lblId = nullptr;  // id handed to the entry window; empty for a new row
    // 0 "&New", 1 "&Edit", 2 "&Delete", 3 "&Print", 4 "&Close"
    std::array<QPushButton*, 5> Command1{};

    void ShowList();
    // False, after its box, when a row of the open year uses the selected entry.
    bool CheckInUse();
    void DeleteEntry();
    void Command1_Click(int index);

    // Id of the selected row; 0 when none is selected.
    long long selectedId() const;
    // The report dialog the Print button left open (term list only).
    QWidget* openReport() const { return m_report; }

protected:
    // The master's entry window for the id text (empty for a new row).
    virtual QDialog* makeEntry(const QString& idText) = 0;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppState& m_st;
    SmallMasters::Kind m_kind;
    Setup m_setup;

private:
    void openEntry(const QString& idText);
    void printList();

    QPointer<QWidget> m_report;
};
