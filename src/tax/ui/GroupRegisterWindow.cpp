#include "tax/ui/GroupRegisterWindow.h"

#include "core/KindRows.h"
#include "core/ui/WindowBuild.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

using DetailSummaryRegister::Params;

struct KindRow {
    GroupRegisterWindow::Kind kind;
    const char* name;
    const char* caption;
    DetailSummaryRegister::Result (*run)(AppState&, const Params&, const DetailSummaryRegister::Progress&);
    QString (*heading)(const Params&);
};

const KindRow kinds[] = {
    {GroupRegisterWindow::Kind::Detail, "FrmRptDetail", "Report Details", DetailSummaryRegister::RunDetail,
     DetailSummaryRegister::DetailHeading},
    {GroupRegisterWindow::Kind::Summary, "FrmRptSumm", "Report Summary", DetailSummaryRegister::RunSummary,
     DetailSummaryRegister::SummaryHeading},
};

}  // namespace

GroupRegisterWindow::GroupRegisterWindow(AppState& st, Kind kind, QWidget* parent)
    : TaxListWindow(st, parent, QString::fromLatin1(KindRows::rowOf(kinds, kind).name)), m_kind(kind)
{
    setWindowTitle(QString::fromLatin1(KindRows::rowOf(kinds, kind).caption));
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
    lblHd->setText(KindRows::rowOf(kinds, m_kind).heading(params));
}

void GroupRegisterWindow::PopLv()
{
    const auto progress = progressOf(ParantForm);
    QString note;
    showRun(QStringLiteral("(PopLv)"), [&](LineTaxRegister::Layout& layout, QList<LineTaxRegister::Row>& rows) {
        DetailSummaryRegister::Result result = KindRows::rowOf(kinds, m_kind).run(m_st, params, progress);
        layout = std::move(result.layout);
        rows = std::move(result.rows);
        note = result.note;
        return result.hasColumns;
    });
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());
}
