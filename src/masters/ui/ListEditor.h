// One of the small lists of the product master (groups, parts, units, extra
// fields): the list, the boxes of the chosen entry and New, Save and Delete.
// What is listed, saved and removed comes from the functions given.
#pragma once

#include "masters/ProductLists.h"
#include "core/ui/WidgetsFwd.h"

#include <QWidget>
#include <functional>

class ListEditor : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString prefix;         // control names: lst<prefix>, txt<prefix>Name, ...
        QString nameCaption;    // "&Name"
        QString codeCaption;    // empty: no code box
        QString remarkCaption;  // empty: no remark box
        QString parentCaption;  // empty: no parent list
        int nameWidth = 50;
        std::function<QList<NamedRow>()> load;
        std::function<QList<NamedRow>()> parents;
        std::function<QString(NamedRow&)> save;  // refusal or ""
        std::function<QString(long long)> remove;
        QString deleteQuestion;
    };
    ListEditor(Setup setup, QWidget* parent = nullptr);

    QListWidget* lst = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtRemark = nullptr;
    QComboBox* cboParent = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;

    void reload();
    void newEntry();
    bool saveEntry();
    void deleteEntry();
    long long currentId() const { return m_id; }
    // Lists the entries again when the list they depend on changed.
    void reloadParents();

Q_SIGNALS:
    void changed();

private:
    void showEntry(int row);

    Setup m_setup;
    QList<NamedRow> m_rows;
    long long m_id = 0;
};
