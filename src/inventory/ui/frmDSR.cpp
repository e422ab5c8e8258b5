/*
 * Collects a main group, a month, a unit and a target path, then hands them to DailyStockSheet,
 * which builds the sheet in memory and writes it out. The constructor lays out the controls and
 * fills both lists; cmdShow_Click reads the choices back from the controls, so no copy of them is
 * kept. Errors arrive in two ways, as a DbError caught by guarded or as a text returned by Write,
 * and both end in the box of failed.
 */
#include "inventory/ui/frmDSR.h"

#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "stock/DailyStockSheet.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

const QString kTitle = QStringLiteral("Information message'");

// "(label) description" in the "Information message" box.
void failed(const QString& label, const QString& description)
{
    Msg::show({QStringLiteral("Information message"), label + description, Msg::Icon::Information});
}

// Runs step under the error guard and passes on its verdict. A DbError is shown behind the label
// and gives false, so a caller can stop on the result or, like the constructor, ignore it and
// carry on.
template <class F>
bool guarded(const QString& label, F&& step)
{
    return ErrorBox::guardWith(std::forward<F>(step),
                               [&](const DbError& e) { failed(label, e.userText(QString(), DbError::Form::Plain)); });
}

}  // namespace

frmDSR::frmDSR(AppState& st, QWidget* parent) : QWidget(parent), m_st(st)
{
    setObjectName(QStringLiteral("frmDSR"));
    setWindowTitle(QStringLiteral("Daily Stock Report"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cmbMnGrp = WindowBuild::listField(this, QStringLiteral("cmbMnGrp"), false);
    cmbMonth = WindowBuild::listField(this, QStringLiteral("cmbMonth"), false);
    form->addRow(QStringLiteral("Main Group"), cmbMnGrp);
    form->addRow(QStringLiteral("Month"), cmbMonth);
    root->addLayout(form);

    auto* unit = new QGroupBox(QStringLiteral("Quantity in "), this);
    optBas = named<QRadioButton>(unit, QStringLiteral("optBas"), QStringLiteral("Base Unit"));
    optSecond = named<QRadioButton>(unit, QStringLiteral("optSecond"), QStringLiteral("Second Unit"));
    auto* unitRow = new QHBoxLayout(unit);
    unitRow->addWidget(optBas);
    unitRow->addWidget(optSecond);
    optBas->setChecked(true);
    root->addWidget(unit);

    txtFileName = named<QLineEdit>(this, QStringLiteral("txtFileName"));
    cmdBrows = WindowBuild::button(this, QStringLiteral("Browse"), QStringLiteral("cmdBrows"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFileName, 1);
    fileRow->addWidget(cmdBrows);
    auto* fileForm = new QFormLayout;
    fileForm->addRow(QStringLiteral("File name"), fileRow);
    root->addLayout(fileForm);

    pg1 = named<QProgressBar>(this, QStringLiteral("pg1"));
    pg2 = named<QProgressBar>(this, QStringLiteral("pg2"));
    root->addWidget(pg1);
    root->addWidget(pg2);
    cmdShow = WindowBuild::button(this, QStringLiteral(">> &Generate"), QStringLiteral("cmdShow"));
    cmdClose = WindowBuild::closeButton(this, QStringLiteral("X  C&lose"), QStringLiteral("cmdClose"));
    root->addLayout(WindowBuild::buttonRow({cmdShow, cmdClose}));

    // The groups are fetched before the first item is added, so a failed look-up leaves the list
    // empty. The window still opens, and cmdShow_Click then stops at its group check.
    guarded(QStringLiteral("(Populate combo) "), [&] {
        for (const auto& [id, name] : DailyStockSheet::MainGroups(m_st))
            cmbMnGrp->addItem(name, id);
    });
    for (const auto& [month, name] : DailyStockSheet::Months())
        cmbMonth->addItem(name, month);
    // Qt selects the first item added to an empty combo box. Going back to -1 makes the user
    // choose, and cmdShow_Click relies on a negative index to notice that nothing was chosen.
    cmbMnGrp->setCurrentIndex(-1);
    cmbMonth->setCurrentIndex(-1);
    ListDropDown::install(cmbMnGrp);
    ListDropDown::install(cmbMonth);

    chooseFile = [this] { return QFileDialog::getSaveFileName(this, QString(), m_st.dataFolder); };
    connect(cmdBrows, &QPushButton::clicked, this, [this] { cmdBrows_Click(); });
    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    resize(657, 396);
}

void frmDSR::cmdBrows_Click()
{
    // A cancelled dialog gives an empty name; the path already in the box then stays.
    const QString name = chooseFile();
    if (!name.isEmpty())
        txtFileName->setText(name);
}

bool frmDSR::cmdShow_Click()
{
    // Returns false so that a check can show its message and leave in one statement. The checks
    // run in the order group, month, file name, and the first one missing ends the call before any
    // data is read.
    auto refuse = [](const QString& text) {
        Msg::show({kTitle, text, Msg::Icon::Information});
        return false;
    };
    if (cmbMnGrp->currentIndex() < 0)
        return refuse(QStringLiteral("Please select product Main group."));
    if (cmbMonth->currentIndex() < 0)
        return refuse(QStringLiteral("Please select Month."));
    const QString path = txtFileName->text().trimmed();
    if (path.isEmpty())
        return refuse(QStringLiteral("Please enter file name to create."));

    // The ids come from the item data stored when the lists were filled, not from the visible
    // names, so two groups with the same name stay distinct.
    const DailyStockSheet::Choice c{.mnGrpId = cmbMnGrp->currentData().toLongLong(),
                                    .month = cmbMonth->currentData().toInt(),
                                    .secondUnit = optSecond->isChecked()};
    DailyStockSheet::Sheet sheet;
    if (!guarded(QStringLiteral("(Processing report) "), [&] { sheet = DailyStockSheet::Build(m_st, c); }))
        return false;
    // A range of 0 to 0 would make Qt draw a busy bar, so the maximum is at least 1: no products
    // show 0 of 1, 12 products show 12 of 12. Both bars are filled in one go after the build,
    // before the file is written.
    pg1->setRange(0, std::max<int>(1, int(sheet.products.size())));
    pg1->setValue(int(sheet.products.size()));
    pg2->setRange(0, sheet.length);
    pg2->setValue(sheet.length);
    // An empty text means success. Full bars therefore do not yet mean that the workbook exists.
    const QString error = DailyStockSheet::Write(m_st, sheet, path);
    if (!error.isEmpty()) {
        failed(QStringLiteral("(Processing report) "), error);
        return false;
    }
    Msg::show({kTitle, QStringLiteral("Report generation completed."), Msg::Icon::Information});
    return true;
}
