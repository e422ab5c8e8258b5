#include "core/ui/SaveClose.h"

#include "core/ui/KeyFilter.h"
#include "core/ui/WindowBuild.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace SaveClose {

Buttons addRow(QWidget* window, QBoxLayout* into, std::initializer_list<QWidget*> left, std::function<void()> save)
{
    Buttons b{WindowBuild::named<QPushButton>(window, QStringLiteral("cmdSave"), QStringLiteral("&Save")),
              WindowBuild::named<QPushButton>(window, QStringLiteral("cmdClose"), QStringLiteral("&Close"))};
    auto* row = new QHBoxLayout;
    for (QWidget* w : left)
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(b.save);
    row->addWidget(b.close);
    into->addLayout(row);
    QObject::connect(b.save, &QPushButton::clicked, window, std::move(save));
    QObject::connect(b.close, &QPushButton::clicked, window, &QWidget::close);
    KeyFilter::bindKey(window, QKeySequence(Qt::Key_F6), b.save);
    return b;
}

}  // namespace SaveClose
