// The "&Ok" and "&Cancel" buttons of a small dialog, right-aligned in a row;
// Cancel closes the dialog unchanged.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

struct OkCancel {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};

inline OkCancel makeOkCancel(QDialog* dlg)
{
    OkCancel b;
    b.ok = new QPushButton(QStringLiteral("&Ok"), dlg);
    b.ok->setObjectName(QStringLiteral("cmdOk"));
    b.cancel = new QPushButton(QStringLiteral("&Cancel"), dlg);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    b.ok->setAutoDefault(false);
    b.cancel->setAutoDefault(false);
    b.row = new QHBoxLayout;
    b.row->addStretch();
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    QObject::connect(b.cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    return b;
}
