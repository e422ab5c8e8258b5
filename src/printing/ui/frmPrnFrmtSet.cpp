/*
 * Edits the stored printer settings of one report. The constructor builds the controls, fills the
 * printer list and sets blank defaults, and the first showing then loads what is stored for
 * intOptTypePub over those defaults. Font choices are kept in the fonts array and merely mirrored
 * by labels, while the other settings live in their controls until Ok gathers everything into one
 * RptPrnSetting. Nothing is stored before Ok, so Cancel drops the changes.
 */
#include "printing/ui/frmPrnFrmtSet.h"

#include "core/MdlMisc.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/FirstShow.h"
#include "core/ui/WindowBuild.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

// The position in this list is the font's index throughout the window: the same number picks the
// frame, button, labels and entry in fonts. It is also the order in which the fonts are stored, so
// reordering one list alone would attach settings to the wrong part of the report.
const std::array<QString, 5> kFontFrames = {
    QStringLiteral("Company Font Settig"), QStringLiteral("Company Address Font Setting"),
    QStringLiteral("Report Font Setting"), QStringLiteral("Column Head Font Setting"),
    QStringLiteral("Column Detail Font Setting")};
const std::array<QString, 5> kFontButtons = {QStringLiteral("cmdCompSet"), QStringLiteral("cmdCompAddFntSet"),
                                             QStringLiteral("cmdRptFntSet"), QStringLiteral("cmdColHeadSet"),
                                             QStringLiteral("cmdColBodySet")};

QString yesNo(bool v) { return v ? QStringLiteral("Yes") : QStringLiteral("No"); }

// A box's numeric value; an empty or non-numeric box gives 0.
double numberOf(const QLineEdit* box) { return box->text().trimmed().toDouble(); }

// QString::number keeps six significant digits, so 12.5 shows as 12.5 and 0.1234567 as 0.123457.
QString boxText(double v) { return QString::number(v); }

// Failures of this window read label, number, " - ", description.
bool guard(const QString& label, const std::function<void()>& step)
{
    // The label brings its own trailing space, so "DispInfo " and error 5 read "DispInfo 5 - " and
    // then the description. The result tells the caller whether the step completed, which
    // cmdOk_Click relies on.
    return ErrorBox::guardWith(step, [&label](const DbError& e) {
        Msg::show({QStringLiteral("Information"),
                   label + QString::number(e.number()) + QStringLiteral(" - ") + e.description(),
                   Msg::Icon::Information});
    });
}

}  // namespace

frmPrnFrmtSet::frmPrnFrmtSet(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("frmPrnFrmtSet"), QStringLiteral("Print Format Setting")),
      chooseFont(FontChooser::ask)
{
    fraPrinter = named<QGroupBox>(this, QStringLiteral("fraPrinter"), QStringLiteral("Printer Setting"));
    cmbPrnName = named<QComboBox>(fraPrinter, QStringLiteral("cmbPrnName"));
    // Editable, so a stored printer name can be shown and kept even when that printer is not
    // installed on this machine.
    cmbPrnName->setEditable(true);
    ListDropDown::install(cmbPrnName);
    cmbPaperSize = named<QComboBox>(fraPrinter, QStringLiteral("cmbPaperSize"));
    auto* printer = new QFormLayout(fraPrinter);
    printer->addRow(QStringLiteral("Printer Name :"), cmbPrnName);
    printer->addRow(QStringLiteral("Paper Size :"), cmbPaperSize);

    fraOrientation =
        WindowBuild::choiceFrame(this, QStringLiteral("fraOrientation"), QStringLiteral("Paper Orentation"),
                                 {{optPortait, QStringLiteral("optPortait"), QStringLiteral("&Portait")},
                                  {optLandScape, QStringLiteral("optLandScape"), QStringLiteral("&Landscape")}});

    fraMargin = named<QGroupBox>(this, QStringLiteral("fraMargin"), QStringLiteral("Paper Margin"));
    txtTopMargin = named<QLineEdit>(fraMargin, QStringLiteral("txtTopMargin"));
    txtBotMargin = named<QLineEdit>(fraMargin, QStringLiteral("txtBotMargin"));
    auto* margin = new QFormLayout(fraMargin);
    margin->addRow(QStringLiteral("Top Margin :"), txtTopMargin);
    // Despite its name, this box holds the left margin: DispInfo fills it from leftMargin and Ok
    // saves it there.
    margin->addRow(QStringLiteral("Left Margin :"), txtBotMargin);

    auto* fontGrid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        fraFont[i] = named<QGroupBox>(this, QStringLiteral("fraFont%1").arg(i), kFontFrames[i]);
        cmdFontSet[i] = WindowBuild::button(fraFont[i], QStringLiteral("Set Font Style"), kFontButtons[i]);
        lblFontName[i] = named<QLabel>(fraFont[i], QStringLiteral("lblFontName%1").arg(i));
        lblFontSize[i] = named<QLabel>(fraFont[i], QStringLiteral("lblFontSize%1").arg(i));
        lblFontBold[i] = named<QLabel>(fraFont[i], QStringLiteral("lblFontBold%1").arg(i));
        lblFontItalic[i] = named<QLabel>(fraFont[i], QStringLiteral("lblFontItalic%1").arg(i));
        auto* box = new QVBoxLayout(fraFont[i]);
        box->addWidget(cmdFontSet[i]);
        box->addWidget(lblFontName[i]);
        box->addWidget(lblFontSize[i]);
        box->addWidget(lblFontBold[i]);
        box->addWidget(lblFontItalic[i]);
        // Three frames to a row: fonts 0 to 2 fill the first row, and font 4 lands in row 1,
        // column 1.
        fontGrid->addWidget(fraFont[i], i / 3, i % 3);
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(cmdFontSet[i], &QPushButton::clicked, this, [this, i] { setFont(i); });
    }

    fraPageRange = named<QGroupBox>(this, QStringLiteral("fraPageRange"), QStringLiteral("Page Range"));
    txtFrPg = named<QLineEdit>(fraPageRange, QStringLiteral("txtFrPg"));
    txtToPg = named<QLineEdit>(fraPageRange, QStringLiteral("txtToPg"));
    auto* range = new QFormLayout(fraPageRange);
    range->addRow(QStringLiteral("From :"), txtFrPg);
    range->addRow(QStringLiteral("To :"), txtToPg);

    cmdOk = WindowBuild::button(this, QStringLiteral("&OK"), QStringLiteral("cmdOk"));
    cmdCancel = WindowBuild::closeButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"));
    connect(cmdOk, &QPushButton::clicked, this, &frmPrnFrmtSet::cmdOk_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(fraPrinter, 1);
    top->addWidget(fraOrientation);
    top->addWidget(fraMargin);
    root->addLayout(top);
    root->addLayout(fontGrid);
    root->addWidget(fraPageRange);
    addCommands({cmdOk, cmdCancel});
    resize(633, 416);

    // Filling the list selects its first printer, so SetDefaults has to come afterwards to blank
    // the name again.
    PopCombo();
    SetDefaults();
    // The caller sets the report id between creating and showing the window.
    FirstShow::run(this, [this] { DispInfo(); });
}

void frmPrnFrmtSet::PopCombo()
{
    guard(QStringLiteral("PopCombo "), [this] {
        const QStringList printers = MdlMisc::InstalledPrinters();
        for (const QString& name : printers) {
            cmbPrnName->addItem(name);
            const QPrinterInfo info = QPrinterInfo::printerInfo(name);
            // Each printer adds one entry to both boxes, so the two lists run in the same order.
            // The entry is the numeric QPageSize id of the printer's default page, not a readable
            // name.
            cmbPaperSize->addItem(QString::number(int(info.defaultPageSize().id())));
        }
    });
}

void frmPrnFrmtSet::SetDefaults()
{
    // This blanks the text and not the list. Ok reads the text, so an untouched box is saved as an
    // empty printer name.
    cmbPrnName->setEditText(QString());
    optPortait->setChecked(true);
    txtTopMargin->clear();
    txtBotMargin->clear();
    txtFrPg->clear();
    txtToPg->clear();
    for (int i = 0; i < 5; ++i) {
        // A default-constructed setting replaces the old one, and showFont has to follow because
        // the labels do not track the array by themselves.
        fonts[i] = RptFontSetting();
        showFont(i);
    }
}

void frmPrnFrmtSet::DispInfo()
{
    guard(QStringLiteral("DispInfo "), [this] {
        const std::optional<RptPrnSetting> s = RptPrnSet::Read(*m_st.gcnSet, intOptTypePub);
        // A report with nothing stored yet keeps the blank values from SetDefaults.
        if (!s)
            return;
        // An empty stored name means no printer was chosen, and the box is left as it is.
        if (!s->prnname.isEmpty())
            cmbPrnName->setEditText(s->prnname);
        (s->orientation == 1 ? optPortait : optLandScape)->setChecked(true);
        txtTopMargin->setText(boxText(s->topMargin));
        txtBotMargin->setText(boxText(s->leftMargin));
        for (int i = 0; i < 5; ++i) {
            fonts[i] = s->fonts[i];
            showFont(i);
        }
        txtFrPg->setText(QString::number(s->frPage));
        txtToPg->setText(QString::number(s->toPage));
    });
}

void frmPrnFrmtSet::showFont(int which)
{
    const RptFontSetting& f = fonts[which];
    lblFontName[which]->setText(f.name);
    lblFontSize[which]->setText(QString::number(f.size));
    lblFontBold[which]->setText(yesNo(f.bold));
    lblFontItalic[which]->setText(yesNo(f.italic));
}

void frmPrnFrmtSet::setFont(int which)
{
    // A reference into the array, so the assignments below change the window's state directly.
    // They wait until a font has been chosen, and cancelling leaves the entry untouched.
    RptFontSetting& f = fonts[which];
    QFont initial(f.name);
    initial.setPointSizeF(f.size);
    initial.setBold(f.bold);
    initial.setItalic(f.italic);
    const std::optional<QFont> chosen = chooseFont(initial, this);
    if (!chosen)
        return;
    f.name = chosen->family();
    f.size = chosen->pointSizeF();
    f.bold = chosen->bold();
    f.italic = chosen->italic();
    showFont(which);
}

void frmPrnFrmtSet::cmdOk_Click()
{
    RptPrnSetting s;
    s.prnname = cmbPrnName->currentText().trimmed();
    // 1 stands for portrait and 2 for landscape. DispInfo takes any stored value other than 1 as
    // landscape.
    s.orientation = optLandScape->isChecked() ? 2 : 1;
    s.topMargin = numberOf(txtTopMargin);
    s.leftMargin = numberOf(txtBotMargin);
    s.fonts = fonts;
    // The conversion to int drops a fraction, so "2.7" becomes page 2, and an empty box becomes 0.
    s.frPage = int(numberOf(txtFrPg));
    s.toPage = int(numberOf(txtToPg));
    // A failed save keeps the window open so nothing typed is lost.
    if (guard(QStringLiteral("Ok Click "), [&] { RptPrnSet::Save(*m_st.gcnSet, intOptTypePub, s); }))
        close();
}
