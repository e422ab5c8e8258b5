/*
 * Copies masters and documents from a source company into the open one. CmdSelComp_Click looks in
 * the highlighted folder, lets the user pick a company and year, opens it and keeps it in
 * m_source; cmdOk_Click then copies from m_source and writes a log. The Merge kind reads the
 * source in place, while the other kind works on SQLite copies in a temporary folder owned by
 * m_copies. That folder has to outlive the source opened from it.
 */
#include "exchange/ui/MergeWindow.h"

#include "core/Databases.h"
#include "core/Msg.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/WindowBuild.h"
#include "exchange/AccessSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using WindowBuild::named;

namespace {

struct Family {
    const char* name;
    const char* caption;
};

// The order counts: the constructor creates the check boxes in this order and cmdOk_Click passes
// their ticks on as a bare list without names. Moving a row shifts which position its tick takes
// in Choice::families.
const Family Families[] = {
    {"ChDC", "Delivery Challan"},
    {"ChGRN", "GRN"},
    {"ChSale", "Sales"},
    {"ChPur", "Purchase"},
    {"ChSalRet", "Sales Return"},
    {"ChPurRet", "Purchase Return"},
    {"ChOpBal", "Opening Balance"},
    {"ChOpStk", "Opening Stock"},
    {"ChQuot", "Quotation"},
    {"ChExStk", "Excess of Stock"},
    {"ChShStk", "Shortage of Stock"},
    {"ChCashDep", "Cash Deposit"},
    {"ChCashWi", "Cash Withdrawal"},
    {"ChReceipt", "Receipt Voucher"},
    {"ChPayment", "Payment Voucher"},
    {"ChJV", "JV"},
    {"ChDr", "Debit Note"},
    {"ChCr", "Credit Note"},
};

}  // namespace

// Shows the companies with their year dates and, on OK, leaves the ids of the chosen one in
// pickedNewId and pickedOldId. The caller reads these after exec rather than the dialog's result.
SourceCompanyPicker::SourceCompanyPicker(const QString& name, const QList<CompanyMerge::SourceCompany>& companies,
                                         QWidget* parent)
    : QDialog(parent), m_companies(companies)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Select Company"));
    auto* root = new QVBoxLayout(this);
    lvComp = named<QTreeWidget>(this, QStringLiteral("lvComp"));
    lvComp->setRootIsDecorated(false);
    lvComp->setHeaderLabels({QStringLiteral("Company"), QStringLiteral("From"), QStringLiteral("To")});
    for (const CompanyMerge::SourceCompany& c : companies)
        new QTreeWidgetItem(lvComp, {c.name, c.frDate.toString(QStringLiteral("dd/MM/yyyy")),
                                     c.toDate.toString(QStringLiteral("dd/MM/yyyy"))});
    root->addWidget(lvComp);
    const WindowBuild::OkCancel b = WindowBuild::okCancelBox(this);
    cmdOk = b.ok;
    cmdCancel = b.cancel;
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // The row number doubles as the index into m_companies, so the list must keep the order in
        // which it was filled. Without a current item it is -1, and the dialog stays open.
        const int row = lvComp->currentItem() ? lvComp->indexOfTopLevelItem(lvComp->currentItem()) : -1;
        if (row < 0) {
            Msg::validation(QStringLiteral("Please select year."));
            return;
        }
        pickedNewId = m_companies[row].newId;
        pickedOldId = m_companies[row].oldId;
        accept();
    });
}

// Builds the window for both kinds; the derived class or caller supplies the kind, the captions
// and the picker's name.
MergeWindow::MergeWindow(AppState& st, CompanyMerge::Kind kind, const QString& name, const QString& caption,
                         const QString& pickerName, QWidget* parent)
    : ToolWindow(st, parent, name, caption), m_kind(kind), m_pickerName(pickerName)
{
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Seelct Path of Source Data :"));
    left->addWidget(Label1);
    m_folders = folderList(this);
    Drive1 = m_folders.drives;
    Dir1 = m_folders.folders;
    left->addWidget(Drive1);
    left->addWidget(Dir1);
    CmdSelComp = WindowBuild::button(this, QStringLiteral("Selec&t Company ..."), QStringLiteral("CmdSelComp"));
    left->addWidget(CmdSelComp);
    lblComp = named<QLabel>(this, QStringLiteral("lblComp"));
    lblComp->setText(QStringLiteral("Import From Company :"));
    left->addWidget(lblComp);
    lblCompName = named<QLabel>(this, QStringLiteral("lblCompName"));
    left->addWidget(lblCompName);
    CboCompName = WindowBuild::listField(this, QStringLiteral("CboCompName"), false);
    left->addWidget(CboCompName);
    top->addLayout(left, 1);

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    ChMaster = named<QCheckBox>(frame, QStringLiteral("ChMaster"), QStringLiteral("Masters"));
    ChTrans = named<QCheckBox>(frame, QStringLiteral("ChTrans"), QStringLiteral("Transactions"));
    grid->addWidget(ChMaster, 0, 0);
    grid->addWidget(ChTrans, 0, 1);
    int i = 0;
    for (const Family& f : Families) {
        auto* box = named<QCheckBox>(frame, QString::fromLatin1(f.name), QString::fromLatin1(f.caption));
        // Fills columns of nine below the row that holds Masters and Transactions. Index 8 lands
        // in row 9 of column 0, and index 9 starts again at row 1 of column 1.
        grid->addWidget(box, 1 + i % 9, i / 9);
        families << box;
        ++i;
    }
    top->addWidget(frame, 1);
    root->addLayout(top);

    Picture1 = named<QLabel>(this, QStringLiteral("Picture1"));
    PrgBar1 = named<QProgressBar>(this, QStringLiteral("PrgBar1"));
    PrgBar2 = named<QProgressBar>(this, QStringLiteral("PrgBar2"));
    root->addWidget(Picture1);
    root->addWidget(PrgBar1);
    root->addWidget(PrgBar2);
    Picture1->hide();
    PrgBar1->hide();
    PrgBar2->hide();
    CmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("CmdOk"));
    CmdCancel = WindowBuild::closeButton(this, QStringLiteral("&Cancel"), QStringLiteral("CmdCancel"));
    addCommands({CmdOk, CmdCancel});

    connect(CmdSelComp, &QPushButton::clicked, this, &MergeWindow::CmdSelComp_Click);
    // The clicked signal comes from the user's action and not from setChecked, so ticks set by
    // code do not run the handler.
    connect(ChTrans, &QCheckBox::clicked, this, &MergeWindow::ChTrans_Click);
    connect(CmdOk, &QPushButton::clicked, this, &MergeWindow::cmdOk_Click);
    setFolder(st.dataFolder.isEmpty() ? QDir::homePath() : st.dataFolder);
    resize(700, 420);
    // A run cut off between its two commits says what to do.
    ErrorBox::guard(QStringLiteral("Merge"), [&] {
        for (const QString& text : CompanyMerge::unfinishedRuns(m_st, m_kind))
            Msg::info(text);
    });
}

void MergeWindow::setFolder(const QString& path) { m_folders.select(path); }

QString MergeWindow::highlightedFolder() const { return m_folders.highlighted(); }

// Sets every document family to the state of Transactions. Ticking it also ticks Masters;
// unticking it leaves Masters as it was.
void MergeWindow::ChTrans_Click()
{
    const bool on = ChTrans->isChecked();
    if (on)
        ChMaster->setChecked(true);
    for (QCheckBox* b : families)
        b->setChecked(on);
}

// Works out where the source is to be read from. Merge uses the folder's own place. For the
// import, the system file is first copied to SQLite in a new temporary folder, which becomes the
// place. The caller receives that folder through copies and must hold on to it, since
// QTemporaryDir deletes its folder when destroyed.
bool MergeWindow::placeFor(const QString& folder, CompanyMerge::Place& place, std::unique_ptr<QTemporaryDir>& copies)
{
    if (m_kind == CompanyMerge::Kind::Merge)
        return CompanyMerge::placeOf(m_st, folder, place);
    if (!CompanyMerge::holdsSystemFile(folder))
        return false;
    copies = std::make_unique<QTemporaryDir>();
    QString error;
    // When Access files cannot be read at all, the copy is not tried and error stays empty, which
    // selects the general message below.
    if (!AccessSource::available() ||
        !AccessSource::copyToSqlite(QDir(folder).filePath(CompanyMerge::SysFile),
                                    QDir(copies->path()).filePath(CompanyMerge::SysFile), &error)) {
        Msg::error(error.isEmpty() ? QStringLiteral("Access files cannot be read on this machine.") : error);
        return false;
    }
    place = CompanyMerge::Place{BackEnd::Files, {}, copies->path()};
    return true;
}

// Copies the chosen company's masters file next to the copied system file. Merge has nothing to
// prepare, as it reads the originals.
bool MergeWindow::prepareCompany(const QString& folder, const CompanyMerge::Place& place, int newId)
{
    if (m_kind == CompanyMerge::Kind::Merge)
        return true;
    const QString file = Databases::masterDb(newId);
    QString error;
    if (!AccessSource::copyToSqlite(QDir(folder).filePath(file), QDir(place.folder).filePath(file), &error)) {
        Msg::error(error);
        return false;
    }
    return true;
}

// Needs an opened source, because the name of the year's file is looked up through source.sys.
// False means the lookup or the copy failed and the pick is to be dropped.
bool MergeWindow::prepareYear(const QString& folder, const CompanyMerge::Source& source)
{
    if (m_kind == CompanyMerge::Kind::Merge)
        return true;
    // The older year's file is read as a copy too; a year without its file
    // leaves the run to say so when documents are asked for.
    CompanyMerge::SourceYear year;
    if (!ErrorBox::guard(QStringLiteral("Opening the source"),
                         [&] { year = CompanyMerge::yearOf(*source.sys, source.company.newId, source.company.oldId); }))
        return false;
    const QString file = QFileInfo(year.dbName).fileName();
    // Only a bare file name lying in the chosen folder is copied. A name with a path in it, such
    // as "old/year.mdb", differs from its fileName part "year.mdb" and is passed over without an
    // error.
    if (!year.found || file.isEmpty() || file != year.dbName || !QFileInfo::exists(QDir(folder).filePath(file)))
        return true;
    QString error;
    if (!AccessSource::copyToSqlite(QDir(folder).filePath(file), QDir(source.place.folder).filePath(file), &error)) {
        Msg::error(error);
        return false;
    }
    return true;
}

// Goes from folder to opened source in steps, working on local variables throughout. The members
// change only at the end, so any early return keeps the previous source usable.
void MergeWindow::CmdSelComp_Click()
{
    const QString folder = highlightedFolder();
    CompanyMerge::Place place;
    if (!CompanyMerge::holdsSystemFile(folder) && !CompanyMerge::placeOf(m_st, folder, place)) {
        Msg::show({QStringLiteral("Validation Message"), CompanyMerge::MsgNoFiles, Msg::Icon::Critical});
        return;
    }
    // The import reads copies of the older files, made in a folder of its own.
    std::unique_ptr<QTemporaryDir> copies;
    if (!placeFor(folder, place, copies))
        return;
    QList<CompanyMerge::SourceCompany> list;
    if (!ErrorBox::guard(QStringLiteral("Select company"),
                         [&] { list = CompanyMerge::companies(place, m_st.gintNewId); }))
        return;
    // The result of exec is not needed: the ids are filled in by OK alone, and the check below
    // takes values of 0 or less as no choice.
    SourceCompanyPicker picker(m_pickerName, list, this);
    picker.exec();
    const int newId = picker.pickedNewId;
    const int oldId = picker.pickedOldId;
    // A cancelled pick or a source that cannot be opened leaves the earlier
    // choice in force, its folder included.
    if (newId <= 0 || oldId <= 0)
        return;
    // Declared after copies and so destroyed before it: on an early return the source is gone by
    // the time its temporary folder is removed.
    std::unique_ptr<CompanyMerge::Source> source;
    // The masters file has to be in place before the source is opened; if copying it fails, the
    // opening is skipped.
    const bool opened =
        prepareCompany(folder, place, newId) && ErrorBox::guard(QStringLiteral("Opening the source"), [&] {
            source = std::make_unique<CompanyMerge::Source>(CompanyMerge::open(place, newId, oldId));
        });
    if (!opened || !prepareYear(folder, *source))
        return;
    // The order of these two lines matters. The first destroys the earlier source, and the second
    // then removes the folder of copies which that source was reading.
    m_source = std::move(source);
    m_copies = std::move(copies);
    strAppPath = folder;
    intSrcNewId = newId;
    intSrcOldId = oldId;
    lblCompName->setText(CompanyMerge::caption(m_source->company));
}

// Runs the copy from the source picked earlier, then writes the log and closes the window, whether
// the copy succeeded or not.
void MergeWindow::cmdOk_Click()
{
    if (intSrcNewId <= 0 || !m_source) {
        Msg::show({QStringLiteral("validation Message"), CompanyMerge::MsgNoCompany, Msg::Icon::Information});
        return;
    }
    // Masters can be unticked after Transactions was ticked, so the link between the two is
    // restored before the choice is read.
    if (ChTrans->isChecked())
        ChMaster->setChecked(true);
    // The log starts with these header lines; the lines from the copy, or the error text, are
    // added behind them.
    QStringList lines = CompanyMerge::headerLines(m_st, lblCompName->text(), QDateTime::currentDateTime());
    Picture1->show();
    PrgBar1->show();
    CompanyMerge::Progress progress;
    progress.title = [this](const QString& t) {
        Picture1->setText(t);
        // Paints the new title at once instead of waiting for the event loop, which this handler
        // is holding up.
        Picture1->repaint();
    };
    // The maximum is taken over at value 0, the start of a count. Later calls move the bar without
    // touching its range.
    progress.rows = [this](int value, int maximum) {
        if (value == 0 && maximum > 0)
            PrgBar1->setMaximum(maximum);
        PrgBar1->setValue(value);
    };
    progress.subSteps = [this](int value, int maximum) {
        PrgBar2->setVisible(maximum > 0);
        // A maximum of 0 would turn the bar into a busy indicator, as QProgressBar does for a
        // range of 0 to 0, so at least 1 is set. The bar is hidden in that case anyway.
        PrgBar2->setMaximum(std::max(maximum, 1));
        PrgBar2->setValue(value);
    };
    CompanyMerge::Choice choice;
    choice.masters = ChMaster->isChecked();
    for (QCheckBox* b : families)
        choice.families << b->isChecked();
    // If copyRun throws, its lines are never appended, so the log then holds the header and the
    // reason for the failure.
    ErrorBox::guardWith([&] { lines << CompanyMerge::copyRun(m_st, *m_source, m_kind, choice, progress); },
                        [&](const DbError& e) {
                            lines << QStringLiteral("Nothing was copied: ") + e.description();
                            ErrorBox::show(QStringLiteral("Merging documents"), e);
                        });
    // Guarded separately from the copy, so trouble with the log is reported under its own title
    // and the window still closes.
    ErrorBox::guard(QStringLiteral("Run log"),
                    [&] { CompanyMerge::writeLog(CompanyMerge::logPath(m_st, m_kind), lines); });
    PrgBar1->hide();
    Picture1->hide();
    Picture1->clear();
    close();
}
