/*
 * Imports products, rates or parties from a file with a fixed name in the highlighted folder. The
 * ticked option decides the path: customers and suppliers go through importParties, which reads
 * "Import.mdb", while the two workbook options share the file and range checks in CmdOk_Click
 * before they part. The import work itself is done by ProductImport and mdlExcelFileRates; the
 * window collects the input, moves PgBar1 through a callback and shows the message box that comes
 * back.
 */
#include "exchange/ui/FrmImpPrd.h"

#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/WindowBuild.h"
#include "exchange/ProductImport.h"
#include "exchange/mdlExcelFileRates.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

using WindowBuild::named;

namespace {

const QString kBookText = QStringLiteral(
    "Before importing data you have to insert file \"Product List.xls\". Please insert this file and then start "
    "importing. \"Lumetra\" will search for \"Product List.xls\" in the location you selected above.");
const QString kMdbText = QStringLiteral(
    "Before importing data you have to insert data into MS Access database name \"Import.mdb\". Please insert data "
    "into this database and then start importing. \"Lumetra\" will search for \"Import.mdb\" in the location you "
    "selected above.");

// The parent matters: Qt makes radio buttons with the same parent exclude one another, so a choice
// in fraMatch leaves the one in fraOptions alone.
QRadioButton* option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = named<QRadioButton>(parent, name);
    b->setText(caption);
    return b;
}

}  // namespace

FrmImpPrd::FrmImpPrd(AppState& st, QWidget* parent)
    : ToolWindow(st, parent, QStringLiteral("FrmImpPrd"), QStringLiteral("Import Products"))
{
    fraOptions = named<QGroupBox>(this, QStringLiteral("fraOptions"));
    fraOptions->setTitle(QStringLiteral("Import options"));
    auto* opts = new QVBoxLayout(fraOptions);
    optPrd = option(fraOptions, QStringLiteral("optPrd"), QStringLiteral("Import products with groups"));
    optExcel = option(fraOptions, QStringLiteral("optExcel"), QStringLiteral("Import Excel"));
    optCust = option(fraOptions, QStringLiteral("optCust"), QStringLiteral("Import customers"));
    optSupp = option(fraOptions, QStringLiteral("optSupp"), QStringLiteral("Import suppliers"));
    for (QRadioButton* b : {optPrd, optExcel, optCust, optSupp}) {
        opts->addWidget(b);
        // One change of option toggles two buttons, the old one off and the new one on; reacting
        // to the one turned on refreshes the window once.
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optionChanged();
        });
    }
    root->addWidget(fraOptions);

    // CmdOk_Click passes this date on for products with groups only; the call for the Excel rates
    // has no date argument.
    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
    DTPDate->setDate(QDate::currentDate());
    auto* dateRow = new QFormLayout;
    dateRow->addRow(QStringLiteral("Rate Date"), DTPDate);
    root->addLayout(dateRow);

    fraRange = named<QGroupBox>(this, QStringLiteral("fraRange"));
    fraRange->setTitle(QStringLiteral("Data Range"));
    auto* range = new QFormLayout(fraRange);
    txtFrom = named<QLineEdit>(fraRange, QStringLiteral("txtFrom"));
    txtTo = named<QLineEdit>(fraRange, QStringLiteral("txtTo"));
    range->addRow(QStringLiteral("From"), txtFrom);
    range->addRow(QStringLiteral("To"), txtTo);
    fraMatch = named<QGroupBox>(this, QStringLiteral("fraMatch"));
    fraMatch->setTitle(QStringLiteral("Match as Per"));
    auto* match = new QVBoxLayout(fraMatch);
    optName = option(fraMatch, QStringLiteral("optName"), QStringLiteral("Product Name"));
    optCode = option(fraMatch, QStringLiteral("optCode"), QStringLiteral("Product Code"));
    match->addWidget(optName);
    match->addWidget(optCode);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraRange);
    frames->addWidget(fraMatch);
    root->addLayout(frames);

    m_folders = folderList(this);
    Drive1 = m_folders.drives;
    Dir1 = m_folders.folders;
    root->addWidget(Drive1);
    root->addWidget(Dir1, 1);

    PgBar1 = named<QProgressBar>(this, QStringLiteral("PgBar1"));
    PgBar1->hide();
    root->addWidget(PgBar1);
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    root->addWidget(Label1);

    CmdOk = WindowBuild::button(this, QStringLiteral(">>  &Ok"), QStringLiteral("CmdOk"));
    CmdCancel = WindowBuild::closeButton(this, QStringLiteral("X  &Cancel"), QStringLiteral("CmdCancel"));
    addCommands({CmdOk, CmdCancel});
    connect(CmdOk, &QPushButton::clicked, this, &FrmImpPrd::CmdOk_Click);

    // Ticking the option fires the toggled handler connected above, which uses fraMatch, fraRange
    // and Label1. It therefore has to come after those widgets are created.
    optPrd->setChecked(true);
    optionChanged();
    resize(520, 600);
}

// Fits the window to the ticked option. Matching by name or code applies to the Excel rates alone,
// and a row range has no meaning for parties, which come from a database table.
void FrmImpPrd::optionChanged()
{
    const bool parties = optCust->isChecked() || optSupp->isChecked();
    fraMatch->setEnabled(optExcel->isChecked());
    fraRange->setEnabled(!parties);
    Label1->setText(parties ? kMdbText : kBookText);
}

QString FrmImpPrd::selectedFolder() const { return m_folders.highlighted(); }

void FrmImpPrd::selectFolder(const QString& path) { m_folders.select(path); }

// Reads the table for the kind into CSV text, turns that into rows and hands them to
// ImportParties, whose box is shown whatever the outcome.
void FrmImpPrd::importParties(int kind, const QString& folder)
{
    const QString mdb = QDir(folder).filePath(QStringLiteral("Import.mdb"));
    // An empty folder is refused on its own account, because QDir would otherwise resolve the file
    // name against the program's working directory.
    if (folder.isEmpty() || !QFileInfo(mdb).isFile()) {
        Msg::show(
            {QStringLiteral("Validation Message"), ProductImport::MsgNoMdb, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    QString csv, error;
    QList<ProductImport::Party> rows;
    // The second step runs only if the first succeeds, so error holds the text of the step that
    // failed.
    if (!ProductImport::ReadMdbTable(mdb, ProductImport::TableName(kind), csv, error) ||
        !ProductImport::PartiesFromCsv(csv, rows, error)) {
        Msg::show({QStringLiteral("Information Message"), error, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    PgBar1->setValue(0);
    // The bar appears once a maximum above 0 is reported; a maximum of 0 hides it.
    const auto r = ProductImport::ImportParties(m_st, kind, rows, [this](int v, int max) {
        PgBar1->setMaximum(max);
        PgBar1->setValue(v);
        PgBar1->setVisible(max > 0);
    });
    Msg::show(r.box);
}

// Runs the ticked import. Parties leave early, since they need neither the workbook nor the row
// range. For the workbook options, the file, the range and the match choice are settled before the
// import starts.
void FrmImpPrd::CmdOk_Click()
{
    const QString folder = selectedFolder();
    if (optCust->isChecked() || optSupp->isChecked()) {
        importParties(optCust->isChecked() ? ProductImport::Customers : ProductImport::Suppliers, folder);
        return;
    }
    const QString book = QDir(folder).filePath(QStringLiteral("Product List.xls"));
    if (folder.isEmpty() || !QFileInfo(book).isFile()) {
        Msg::show({QStringLiteral("Validation Message"), mdlExcelFileRates::MsgNoFile, Msg::Icon::Critical, Msg::Ok,
                   Msg::Ok});
        txtFrom->setFocus();
        return;
    }
    // Text that is not a whole number reads as 0, so two blank fields give 0 - 0 = 0 and are
    // refused below.
    const int from = txtFrom->text().trimmed().toInt();
    const int to = txtTo->text().trimmed().toInt();
    // To must be greater than From: 2 to 3 passes with a difference of 1, while 5 to 5 gives 0 and
    // is refused.
    if (to - from <= 0) {
        Msg::show({QStringLiteral("Message"), ProductImport::MsgRange, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return;
    }
    // Neither match option is ticked when the window opens, so the name becomes the default. The
    // tick stays in place for later runs.
    if (!optName->isChecked() && !optCode->isChecked())
        optName->setChecked(true);
    const auto progress = [this](int v, int max) {
        PgBar1->setMaximum(max);
        PgBar1->setValue(v);
        PgBar1->show();
    };
    Msg::Box box;
    if (optPrd->isChecked()) {
        ProductImport::ProductParams p;
        p.path = book;
        p.firstRow = from;
        p.lastRow = to;
        p.rateDate = DTPDate->date();
        box = ProductImport::ImportProductsWithGroups(m_st, p, progress).box;
    } else {
        const auto r = mdlExcelFileRates::ImportProductListExcel(
            m_st, book, optName->isChecked() ? mdlExcelFileRates::ByName : mdlExcelFileRates::ByCode, from, to,
            progress);
        // The rates import supplies a box for failure, so the success message is made here. The
        // import with groups brings its own box for both outcomes.
        box = r.ok ? Msg::Box{QStringLiteral("Message"), QStringLiteral("Data Imported succesfully."),
                              Msg::Icon::Information, Msg::Ok, Msg::Ok}
                   : r.box;
    }
    PgBar1->hide();
    // A result without text ends the run with no message.
    if (!box.text.isEmpty())
        Msg::show(box);
}
