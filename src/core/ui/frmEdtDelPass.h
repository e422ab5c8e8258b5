// The edit / delete password prompt asked before a saved document changes.
#pragma once

#include <QDialog>
#include <optional>
#include "core/ui/WidgetsFwd.h"

class frmEdtDelPass : public QDialog {
    Q_OBJECT
public:
    explicit frmEdtDelPass(QWidget* parent = nullptr);
    QLineEdit* txtPass = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the prompt modally: the typed text, or nullopt when cancelled.
    static std::optional<QString> Ask(QWidget* parent = nullptr);
};
