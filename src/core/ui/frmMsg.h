// The "Please wait..." window shown while a long step runs; the caller sets
// the text of Label1 after showing it.
#pragma once

#include <QWidget>

class QLabel;

class frmMsg : public QWidget {
    Q_OBJECT
public:
    explicit frmMsg(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
};
