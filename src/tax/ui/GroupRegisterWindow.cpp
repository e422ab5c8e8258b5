#include "tax/ui/GroupRegisterWindow.h"

#include "core/ui/WindowBuild.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

GroupRegisterWindow::GroupRegisterWindow(AppState& st, QWidget* parent, const QString& name, const QString& caption)
    : TaxListWindow(st, parent, name)
{
    setWindowTitle(caption);
    cmdCSV->setText(QStringLiteral("&CSV Files"));
    addPrinterSetting();
    lblNote = WindowBuild::named<QLabel>(this, QStringLiteral("lblNote"));
    lblNote->setVisible(false);
    if (QLayout* l = layout())
        l->addWidget(lblNote);
}

void GroupRegisterWindow::Load()
{
    PopLv();
    lblHd->setText(heading());
}

void GroupRegisterWindow::PopLv()
{
    const auto progress = progressOf(ParantForm);
    QString note;
    showRun(QStringLiteral("(PopLv)"), [&](LineTaxRegister::Layout& layout, QList<LineTaxRegister::Row>& rows) {
        DetailSummaryRegister::Result result = run(progress);
        layout = std::move(result.layout);
        rows = std::move(result.rows);
        note = result.note;
        return result.hasColumns;
    });
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
}
