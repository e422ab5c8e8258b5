// "Help of Generate Year": what the year generation and its options do.
#pragma once

#include <QDialog>
#include "core/ui/WidgetsFwd.h"

class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    QLabel* lbl1 = nullptr;
    QPushButton* cmdOk = nullptr;
};
