/*
 * Shows the lines of one document in a table, lets the user tick them and change their quantities,
 * and prints labels for them. Each show event calls LoadLines, which fills m_lines and builds one
 * table row per entry in the same order. TickedLines relies on that match of row and index to
 * combine the stored line with the tick and quantity on screen. Printing takes two steps: the
 * ticked lines are written first, then the report chosen by the radio buttons is run.
 */
#include "masters/ui/frmLabel.h"

#include "core/ui/WindowBuild.h"
#include "core/ui/ErrorBox.h"
#include "core/Msg.h"
#include "masters/ui/MastersUi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The quantity cell takes digits only.
class DigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        // The cast gives null for an editor that is not a line edit, which then stays without a
        // validator. The editor owns its validator, so both go together.
        if (auto* le = qobject_cast<QLineEdit*>(w))
            le->setValidator(new QIntValidator(0, 99999, le));
        return w;
    }
};
}  // namespace

frmLabel::frmLabel(AppState& st, long long spId, QWidget* parent) : QDialog(parent), m_st(st), m_spId(spId)
{
    setObjectName(QStringLiteral("frmLabel"));
    setWindowTitle(QStringLiteral("Print Label"));
    setModal(true);

    fgLbl = WindowBuild::named<QTableWidget>(this, QStringLiteral("fgLbl"), 0, 7);
    fgLbl->setHorizontalHeaderLabels(
        {QStringLiteral("Quantity"), QStringLiteral("Retail Code"), QStringLiteral("Product Name"),
         QStringLiteral("BatchNo"), QStringLiteral("Expiry Date"), QStringLiteral("PrdId"), QStringLiteral("SpDetId")});
    fgLbl->setColumnHidden(ColPrdId, true);
    fgLbl->setColumnHidden(ColSpDetId, true);
    fgLbl->verticalHeader()->hide();
    fgLbl->horizontalHeader()->setStretchLastSection(false);
    fgLbl->setColumnWidth(ColPrdName, 260);
    // A view does not take ownership of its delegate, so the table is made its parent to have it
    // freed.
    fgLbl->setItemDelegateForColumn(ColQty, new DigitsDelegate(fgLbl));
    fgLbl->setProperty("tag", QStringLiteral("NOENTER"));
    chkSelAll = WindowBuild::named<QCheckBox>(this, QStringLiteral("chkSelAll"), QStringLiteral("&Select All"));
    auto* sheet = new QGroupBox(QStringLiteral("Label"), this);
    optNormal =
        WindowBuild::named<QRadioButton>(sheet, QStringLiteral("optNormal"), QStringLiteral("&Normal (3 X 10)"));
    optNormal12 =
        WindowBuild::named<QRadioButton>(sheet, QStringLiteral("optNormal12"), QStringLiteral("Nor&mal (3 X 12)"));
    optLaser = WindowBuild::named<QRadioButton>(sheet, QStringLiteral("optLaser"), QStringLiteral("&Lasor (3 X 7)"));
    optNormal->setChecked(true);
    cmdPrint = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = WindowBuild::named<QPushButton>(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    // Buttons in a dialog are auto-default otherwise, and Enter could then press Print by
    // accident.
    for (QPushButton* b : {cmdPrint, cmdClose})
        b->setAutoDefault(false);

    auto* sheetLayout = new QHBoxLayout(sheet);
    sheetLayout->addWidget(optNormal);
    sheetLayout->addWidget(optNormal12);
    sheetLayout->addWidget(optLaser);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkSelAll);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* root = new QVBoxLayout(this);
    root->addWidget(fgLbl, 1);
    root->addWidget(sheet);
    root->addLayout(buttons);
    resize(720, 420);

    // clicked comes from the user only, so the setChecked call in LoadLines does not run this
    // loop. Every row has a quantity item because LoadLines creates it.
    connect(chkSelAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int r = 0; r < fgLbl->rowCount(); ++r)
            fgLbl->item(r, ColQty)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(cmdPrint, &QPushButton::clicked, this, &frmLabel::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmLabel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Showing the window again reloads the lines, so ticks and quantities entered before are
    // replaced.
    LoadLines();
}

void frmLabel::LoadLines()
{
    fgLbl->setRowCount(0);
    if (!ErrorBox::guard(QStringLiteral("Print Label"), [&] { m_lines = LabelPrint::Lines(m_st, m_spId); })) {
        // A failed load must not leave the previous lines behind; the table then has no rows.
        m_lines.clear();
    }
    fgLbl->setRowCount(int(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        const LabelLine& l = m_lines[r];
        auto* qty = new QTableWidgetItem(QString::number(l.quantity));
        qty->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        qty->setCheckState(Qt::Checked);
        fgLbl->setItem(r, ColQty, qty);
        // The order must follow Col from ColRetlCode on, since each text lands one column to the
        // right of its index: texts[0] goes to column 1, ColRetlCode, and texts[5] to column 6,
        // ColSpDetId.
        const QStringList texts = {
            l.retlCode, l.prdName, l.batchNo, l.expiry, QString::number(l.prdId), QString::number(l.spDetId)};
        for (int c = 0; c < texts.size(); ++c) {
            auto* it = new QTableWidgetItem(texts[c]);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            fgLbl->setItem(r, c + 1, it);
        }
    }
    // Brings the box in line with the rows, which have all just been ticked.
    chkSelAll->setChecked(true);
    if (fgLbl->rowCount() > 0)
        fgLbl->setCurrentCell(0, ColQty);
}

QList<LabelLine> frmLabel::TickedLines() const
{
    QList<LabelLine> out;
    for (int r = 0; r < fgLbl->rowCount() && r < m_lines.size(); ++r) {
        const QTableWidgetItem* qty = fgLbl->item(r, ColQty);
        if (qty->checkState() != Qt::Checked)
            continue;
        // Works on a copy, so m_lines keeps the loaded quantity.
        LabelLine l = m_lines[r];
        // Text that is not a whole number, an empty cell included, gives 0.
        l.quantity = qty->text().trimmed().toInt();
        out << l;
    }
    return out;
}

QString frmLabel::ReportFile() const
{
    if (optNormal12->isChecked())
        return LabelPrint::Report3x12;
    if (optLaser->isChecked())
        return LabelPrint::Report3x7;
    // The 3 x 10 sheet is the fallback, so optNormal itself needs no test.
    return LabelPrint::Report3x10;
}

void frmLabel::cmdPrint_Click()
{
    // The report runs only after the rows were written; otherwise it could print without the lines
    // just ticked.
    if (!ErrorBox::guard(QStringLiteral("Print Label"), [&] { LabelPrint::WriteLabels(m_st, TickedLines()); })) {
        return;
    }
    LabelPrint::Run(m_st, ReportFile());
}
