/*
 * Builds the shared parts of stock report windows and carries a report from filter entry to
 * output. Subclasses assemble fields through the add and frame helpers, and names typed in lists
 * are resolved to ids held in members, where 0 means nothing is chosen. On Ok, checks run first,
 * then rows are written to a work table under a run id, and a report request selects that run. The
 * run id links these steps, so a request has to follow a successful build. Closing the window
 * deletes the run's rows, and focus changes trigger the name checks unless the user is leaving.
 */
#include "inventory/ui/StockReportFrame.h"
#include "inventory/ui/ProductTreeSelector.h"

#include "printing/ReportFormulas.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/mdlDate.h"
#include "core/ui/DateField.h"
#include "core/ui/ErrorBox.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "inventory/GdnTransferReport.h"
#include "masters/ui/frmSrchPrd.h"
#include "trade/GroupRates.h"
#include "stock/StockMovement.h"
#include "stock/StockSql.h"
#include "stock/StockValuation.h"
#include "printing/ui/ReportOutputChoice.h"

#include <QApplication>
#include <QLabel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QGridLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using WindowBuild::named;

// The table given here decides which database the run's rows live in and which rows the report
// selects, so it is fixed for the life of the window.
StockReportFrame::StockReportFrame(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                   const ReportRun::Table& table)
    : ReportWindow(st, parent, {}, name, title), m_table(table)
{
    usePreview();
    PrgBar = named<QProgressBar>(this, QStringLiteral("PrgBar1"));
    // The bar has no place in a layout yet. addButtons puts it in one, and it stays hidden until a
    // build starts.
    PrgBar->hide();
}

StockReportFrame::~StockReportFrame() = default;

void StockReportFrame::addDates(QBoxLayout* into, const QString& endCaption)
{
    auto* form = new QFormLayout;
    addDatePair(form, dtpStartDate, QStringLiteral("dtpStartDate"), QStringLiteral("Start Date :"), dtpEndDate,
                QStringLiteral("dtpEndDate"), endCaption);
    into->addLayout(form);
}

// Creates both fields through the reference parameters, so a window can have further date pairs in
// members of its own. The start defaults to the first day of the financial year and the end to
// what GoToDate makes of today.
void StockReportFrame::addDatePair(QFormLayout* form, DateField*& from, const QString& fromName,
                                   const QString& fromCaption, DateField*& to, const QString& toName,
                                   const QString& toCaption)
{
    from = WindowBuild::dateField(this, fromName);
    to = WindowBuild::dateField(this, toName);
    from->setDate(m_st.gdtFrDate);
    to->setDate(mdlDate::GoToDate(m_st, QDate::currentDate()));
    form->addRow(fromCaption, from);
    form->addRow(toCaption, to);
    // The clamp is tied to each field's own editingFinished, so correcting one date doesn't touch
    // the other.
    for (DateField* d : {from, to})
        connect(d, &QLineEdit::editingFinished, this, [this, d] { clampDate(d); });
}

BatchReportFrame::BatchReportFrame(AppState& st, QWidget* parent, const QString& name, const QString& title,
                                   const ReportRun::Table& table, const QString& step)
    : StockReportFrame(st, parent, name, title, table)
{
    m_column = new QVBoxLayout(this);
    // choiceFrame keeps this pointer inside a signal handler, so it must refer to something that
    // lives as long as the window. A member does, a local would not.
    const ChoiceFrame product = productChoice(m_column, step, &m_batchPrdId);
    OptAll = product.all;
    OptSelected = product.sel;
    CmbSelected = product.list;
    txtSrNo = named<QLineEdit>(this, QStringLiteral("txtSrNo"));
    DTPDate = WindowBuild::dateField(this, QStringLiteral("DTPDate"));
    // Empty has to be allowed before the null date is set, because a blank date here means no date
    // filter. batchChecks tells the two cases apart with isValid.
    DTPDate->setAllowEmpty(true);
    DTPDate->setDate(QDate());
}

QCheckBox* BatchReportFrame::makeZeroStock()
{
    ChZeroStk = named<QCheckBox>(this, QStringLiteral("ChZeroStk"), QStringLiteral("Show Product with &zero stock"));
    return ChZeroStk;
}

bool BatchReportFrame::CmbSelected_Validate() { return validateProductName(CmbSelected, &m_batchPrdId); }

// Returns 0 for "All", even if a name is still showing in the disabled list.
long long BatchReportFrame::chosenProduct() const { return OptSelected->isChecked() ? m_batchPrdId : 0; }

// Checks run from the product to the batch fields and stop at the first refusal, with the focus
// placed on the field to correct.
bool BatchReportFrame::batchChecks()
{
    // Resolves the text as it stands now, which refreshes m_batchPrdId before the next test reads
    // it.
    if (OptSelected->isChecked() && !CmbSelected_Validate())
        return false;
    // A blank name passes the validation above with an id of 0, so "Selected" without a product
    // has to be caught separately.
    if (OptSelected->isChecked() && m_batchPrdId == 0) {
        Msg::validation(QStringLiteral("Please select the product name."));
        CmbSelected->setFocus();
        return false;
    }
    // A date is accepted only together with a batch number. A batch number alone passes, and so do
    // two empty fields.
    if (txtSrNo->text().trimmed().isEmpty() && DTPDate->date().isValid()) {
        Msg::validation(QStringLiteral("Enter ") + m_st.gstrCapBatch + QStringLiteral(" of the Product."));
        txtSrNo->setFocus();
        return false;
    }
    return true;
}

// Lays out a code box and a name list that stand for one product, m_prdId. Validating either one
// fills in the other, and the search button sets both.
void StockReportFrame::addProduct(QBoxLayout* into, const QString& searchCaption)
{
    txtPrdId = named<QLineEdit>(this, QStringLiteral("txtPrdId"));
    cboProduct = WindowBuild::listField(this, QStringLiteral("cboProduct"), true);
    ListDropDown::install(cboProduct);
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        for (const GroupRates::Named& p : GroupRates::Products(*m_st.gcnMst, m_st.gintNewId))
            cboProduct->addItem(p.name, p.id);
    });
    // A combo box selects its first item when it is filled, so the text is blanked to avoid
    // starting with a product nobody chose.
    cboProduct->setEditText(QString());
    // The filters are what run txtPrdId_Validate and cboProduct_Validate when the focus leaves
    // these fields.
    txtPrdId->installEventFilter(this);
    cboProduct->installEventFilter(this);
    cmdAdvSrchPrd = WindowBuild::button(this, searchCaption, QStringLiteral("cmdAdvSrchPrd"));
    connect(cmdAdvSrchPrd, &QPushButton::clicked, this, &StockReportFrame::cmdAdvSrchPrd_Click);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(cboProduct, 1);
    nameRow->addWidget(cmdAdvSrchPrd);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Product Code :"), txtPrdId);
    form->addRow(QStringLiteral("Product Name:"), nameRow);
    into->addLayout(form);
}

void StockReportFrame::cmdAdvSrchPrd_Click()
{
    // The inner block destroys the dialog before the lookups start, so the picked id is copied out
    // first.
    long long id = 0;
    {
        frmSrchPrd search(m_st, this);
        search.exec();
        id = search.picked;
    }
    QString code;
    QString name;
    if (id > 0)
        ErrorBox::guardStep(QStringLiteral("(Validating) "), [&] {
            code = GroupRates::ProductCode(*m_st.gcnMst, id);
            name = GroupRates::ProductName(*m_st.gcnMst, id);
        });
    // Without a pick, the id becomes 0 and the code and name are still empty strings, so the
    // earlier product is cleared instead of kept.
    m_prdId = id > 0 ? id : 0;
    txtPrdId->setText(code);
    ListDropDown::showEntry(cboProduct, m_prdId > 0 ? QVariant::fromValue(m_prdId) : QVariant(), name);
}

// Pairs "All" and "Selected" buttons with an editable list. The handler stores the id pointer, so
// the caller must pass an address that outlives the window's signals. Choosing "All" zeroes the id
// but leaves the list's text, so after a switch back to "Selected" the name has to be resolved
// again before the id is used.
StockReportFrame::ChoiceFrame StockReportFrame::choiceFrame(const QString& caption, const QString& allName,
                                                            const QString& selName, const QString& listName,
                                                            const QList<QPair<long long, QString>>& items,
                                                            long long* id)
{
    auto* frame = new QGroupBox(caption, this);
    auto* all = named<QRadioButton>(frame, allName, QStringLiteral("All"));
    auto* sel = named<QRadioButton>(frame, selName, QStringLiteral("Selected"));
    QComboBox* list = WindowBuild::listField(this, listName, true);
    ListDropDown::install(list);
    list->installEventFilter(this);
    for (const auto& [itemId, name] : items)
        list->addItem(name, itemId);
    list->setEditText(QString());
    auto* row = new QHBoxLayout(frame);
    row->addWidget(all);
    row->addWidget(sel);
    row->addWidget(list, 1);
    // Done before the connection exists, so the handler doesn't run for this first state and the
    // list is disabled by hand on the next line.
    all->setChecked(true);
    list->setEnabled(false);
    // Watching "All" is enough: the two buttons exclude each other, so its toggled signal fires
    // for a change in either direction.
    connect(all, &QRadioButton::toggled, this, [list, id](bool on) {
        list->setEnabled(!on);
        if (on)
            *id = 0;
    });
    return {frame, all, sel, list};
}

QGroupBox* StockReportFrame::godownFrame(const QString& allName, const QString& selName)
{
    QList<QPair<long long, QString>> godowns;
    // The names are gathered inside the guard and the frame is built outside it, so a failed query
    // still leaves a usable window with an empty or partial list.
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] {
        for (const GroupRates::Named& g : GdnTransferReport::Godowns(m_st))
            godowns.append({g.id, g.name});
    });
    const ChoiceFrame f =
        choiceFrame(QStringLiteral("Godown"), allName, selName, QStringLiteral("CboGdn"), godowns, &m_gdnId);
    OptGdn0 = f.all;
    OptGdn1 = f.sel;
    CboGdn = f.list;
    return f.frame;
}

QGroupBox* StockReportFrame::productGroupFrame(const QString& step)
{
    // Kept because cmbPrdGrp_Validate later uses the same step label when it reports an error.
    m_prdGrpStep = step;
    QList<QPair<long long, QString>> groups;
    ErrorBox::guardStep(QStringLiteral("(Populating) "), [&] { groups = StockValuation::SubGroups(m_st); });
    const ChoiceFrame f = choiceFrame(QStringLiteral("Product Group"), QStringLiteral("OptPrd0"),
                                      QStringLiteral("OptPrd1"), QStringLiteral("cmbPrdGrp"), groups, &m_prdGrpId);
    OptPrd0 = f.all;
    OptPrd1 = f.sel;
    cmbPrdGrp = f.list;
    return f.frame;
}

void StockReportFrame::addDestinationWithFile(QBoxLayout* into, const QStringList& captions)
{
    into->addWidget(numberedDestination(captions));
    addFileRow(into, QStringLiteral("File Name :"));
}

void StockReportFrame::addFileRow(QBoxLayout* into, const QString& caption)
{
    makeFileName(this);
    auto* fileRow = new QFormLayout;
    fileRow->addRow(caption, txtFileName);
    into->addLayout(fileRow);
}

void StockReportFrame::addFileDestination(QBoxLayout* into, bool fileOnly)
{
    into->addWidget(destinationFrame({QStringLiteral("&Screen"), QStringLiteral("&Printer"), QStringLiteral("&File")}));
    addFileRow(into, QStringLiteral("File Name"));
    // With fileOnly the name box follows the File button. The connection reacts only to changes,
    // so the starting state is set separately.
    if (fileOnly) {
        txtFileName->setEnabled(false);
        connect(optFile, &QRadioButton::toggled, txtFileName, &QWidget::setEnabled);
    }
}

// The caller supplies the id to fill, which lets a subclass keep its product apart from m_prdId,
// as BatchReportFrame does with m_batchPrdId.
StockReportFrame::ChoiceFrame StockReportFrame::productChoice(QBoxLayout* into, const QString& step, long long* id)
{
    QList<QPair<long long, QString>> products;
    ErrorBox::guardStep(step, [&] {
        for (const GroupRates::Named& p : GroupRates::Products(*m_st.gcnMst, m_st.gintNewId))
            products.append({p.id, p.name});
    });
    const ChoiceFrame f = choiceFrame(QStringLiteral("Product"), QStringLiteral("OptAll"),
                                      QStringLiteral("OptSelected"), QStringLiteral("CmbSelected"), products, id);
    into->addWidget(f.frame);
    return f;
}

bool StockReportFrame::validateProductName(QComboBox* list, long long* id)
{
    return nameToId(
        list, id, QStringLiteral("(Validating) "),
        [&](const QString& name) { return GroupRates::ProductByName(*m_st.gcnMst, m_st.gintNewId, name); },
        QStringLiteral("Product Name does not found"), QStringLiteral("validation Message"));
}

void StockReportFrame::addUnit(QBoxLayout* into)
{
    CboUnit = WindowBuild::listField(this, QStringLiteral("CboUnit"), false);
    CboUnit->addItems({QStringLiteral("Base Unit"), QStringLiteral("Second Unit"), QStringLiteral("Third Unit")});
    CboUnit->setCurrentIndex(0);
    ListDropDown::install(CboUnit);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Unit :"), CboUnit);
    into->addLayout(form);
}

// A button's position is its meaning: stockFilter casts the index to the enum, so captions must
// come in enum order. At least three are needed, since the third is checked at the start. The
// comparison fields go on the row after the last button, so four captions in rows 0 to 3 put them
// in row 4.
QGroupBox* StockReportFrame::stockFilterFrame(const QStringList& captions)
{
    auto* stk = new QGroupBox(this);
    auto* grid = new QGridLayout(stk);
    for (int i = 0; i < captions.size(); ++i) {
        optStk << named<QRadioButton>(stk, QStringLiteral("optStk%1").arg(i), captions.at(i));
        grid->addWidget(optStk.constLast(), i, 0, 1, 2);
    }
    CboComp = WindowBuild::listField(stk, QStringLiteral("CboComp"), false);
    // The item data, not the row, is what stockCompare casts to StockMath::Compare, so these
    // numbers must stay in step with that enum.
    CboComp->addItem(QStringLiteral("Equal To"), 0);
    CboComp->addItem(QStringLiteral("Less Than"), 1);
    CboComp->addItem(QStringLiteral("Greater Than"), 2);
    CboComp->setCurrentIndex(0);
    TxtQty = named<QLineEdit>(stk, QStringLiteral("TxtQty"), QStringLiteral("0"));
    // Only digits can be typed, so the quantity is a whole number without a sign. An empty box is
    // also possible, and filterQty reads it as 0.
    TxtQty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), TxtQty));
    grid->addWidget(CboComp, int(captions.size()), 0);
    grid->addWidget(TxtQty, int(captions.size()), 1);
    for (int i = 0; i < optStk.size(); ++i)
        connect(optStk.at(i), &QRadioButton::toggled, this, [this, i](bool on) {
            // Switching buttons sends two signals, one from the button going off. Ignoring that
            // one leaves the fields set by the newly checked button, whatever order the signals
            // come in.
            if (!on)
                return;
            // Only the button at index 3 uses the comparison. For the others the quantity goes
            // back to 0, so an old figure doesn't stay behind in the disabled box.
            CboComp->setEnabled(i == 3);
            TxtQty->setEnabled(i == 3);
            if (i != 3)
                TxtQty->setText(QStringLiteral("0"));
        });
    optStk.at(2)->setChecked(true);
    CboComp->setEnabled(false);
    TxtQty->setEnabled(false);
    return stk;
}

// Turns the checked position into the enum, so the third button gives StockFilter(2). The fallback
// is All when no button is checked or the frame was never built.
StockMath::StockFilter StockReportFrame::stockFilter() const
{
    for (int i = 0; i < optStk.size(); ++i)
        if (optStk.at(i)->isChecked())
            return StockMath::StockFilter(i);
    return StockMath::StockFilter::All;
}

StockMath::Compare StockReportFrame::stockCompare() const { return StockMath::Compare(CboComp->currentData().toInt()); }

double StockReportFrame::filterQty() const { return TxtQty->text().toDouble(); }

void StockReportFrame::addSource(QBoxLayout* into)
{
    cmbSource = WindowBuild::listField(this, QStringLiteral("cmbSource"), true);
    ListDropDown::install(cmbSource);
    cmbSource->installEventFilter(this);
    ErrorBox::guardStep(QStringLiteral("Populating "), [&] {
        for (const auto& [id, name] : StockMovement::Sources(m_st))
            cmbSource->addItem(name, id);
    });
    cmbSource->setEditText(QString());
    auto* row = new QFormLayout;
    row->addRow(QStringLiteral("Product Source "), cmbSource);
    into->addLayout(row);
}

// Shows the first bases captions, capped at the five available: 3 gives the two last rates and the
// master purchase rate. At least one is required, because the first button is checked without
// testing for an empty list. The order must match StockValuation::Basis, to which basis() casts
// the index.
QGroupBox* StockReportFrame::valueFrame(int bases)
{
    FrVal = named<QGroupBox>(this, QStringLiteral("FrVal"), QStringLiteral("Calculate Value By"));
    auto* col = new QVBoxLayout(FrVal);
    const QStringList captions{QStringLiteral("Last Purchase Rate"), QStringLiteral("Last Sales Rate"),
                               QStringLiteral("As Per Master Purchase Rate"),
                               QStringLiteral("As Per Master Sales Rate"),
                               QStringLiteral("Last Revised Purchase Rate")};
    for (int i = 0; i < bases && i < captions.size(); ++i) {
        OptVal << named<QRadioButton>(FrVal, QStringLiteral("OptVal%1").arg(i), captions.at(i));
        col->addWidget(OptVal.constLast());
    }
    OptVal.constFirst()->setChecked(true);
    return FrVal;
}

StockValuation::Basis StockReportFrame::basis() const
{
    for (int i = 0; i < OptVal.size(); ++i)
        if (OptVal.at(i)->isChecked())
            return StockValuation::Basis(i);
    // Reached when valueFrame was not called, so windows without a choice of rate value stock by
    // the last purchase.
    return StockValuation::Basis::LastPurchase;
}

QGroupBox* StockReportFrame::destinationFrame(const QStringList& captions)
{
    const QStringList c = captions.isEmpty()
                              ? QStringList{QStringLiteral("Screen"), QStringLiteral("Printer"), QStringLiteral("File")}
                              : captions;
    return makeOutputChoice({QString(), QStringLiteral("Destination"), c});
}

QGroupBox* StockReportFrame::numberedDestination(const QStringList& captions)
{
    // The frame has to be made first, because the three buttons renamed below are set up by that
    // call.
    QGroupBox* frame = destinationFrame(captions);
    optScreen->setObjectName(QStringLiteral("OptDest0"));
    optPrinter->setObjectName(QStringLiteral("OptDest1"));
    optFile->setObjectName(QStringLiteral("OptDest2"));
    return frame;
}

void StockReportFrame::addButtons(QBoxLayout* into, const QString& cancelName, const QString& cancelCaption)
{
    into->addWidget(PrgBar);
    cmdOk = WindowBuild::button(this, QStringLiteral("&Ok"), QStringLiteral("cmdOk"));
    cmdCancel = WindowBuild::closeButton(this, cancelCaption, cancelName);
    into->addLayout(WindowBuild::buttonRow({cmdOk, cmdCancel}));
}

// The close button is the same object as cmdCancel under another name. An empty ok function is
// allowed and leaves the Ok click for the subclass to connect.
void StockReportFrame::addCloseButtons(QBoxLayout* into, const QString& caption, const std::function<void()>& ok)
{
    addButtons(into, QStringLiteral("cmdClose"), caption);
    cmdClose = cmdCancel;
    if (ok)
        connect(cmdOk, &QPushButton::clicked, this, ok);
}

// The bar is hidden again whether or not the build succeeds, and a failed build never reaches the
// request. A blank file name is detected only after the rows are built.
bool StockReportFrame::buildAndRequest(const std::function<bool()>& build)
{
    PrgBar->show();
    const bool built = build();
    PrgBar->hide();
    return built && startRequest(txtFileName);
}

// On success the bar is left showing, and the caller must hide it once output is done, as
// runLedgerReport does. On failure it is hidden here.
bool StockReportFrame::checkAndBuild(const std::function<bool()>& checks, const std::function<bool()>& build)
{
    if (!checks())
        return false;
    PrgBar->show();
    if (build())
        return true;
    PrgBar->hide();
    return false;
}

// With no file name box passed, startRequest has nothing to refuse, so its result is not needed.
bool StockReportFrame::startLedger(const std::function<bool()>& checks, const std::function<bool()>& build)
{
    if (!checkAndBuild(checks, build))
        return false;
    startRequest(nullptr);
    return true;
}

// Reads the ids as last resolved, so it should be called after Validating has brought them up to
// date with the text. The unit is the list position: 0 base, 1 second, 2 third.
StockLedger::Choice StockReportFrame::ledgerChoice() const
{
    return {.prdId = prdId(),
            .frDate = dtpStartDate->date(),
            .toDate = dtpEndDate->date(),
            .gdnId = gdnId(),
            .unitChoice = CboUnit->currentIndex()};
}

void StockReportFrame::clampDate(DateField* field)
{
    const QDate d = LibFun01::CheckFinYearDate(m_st.gdtFrDate, m_st.gdtToDate, field->date());
    // The field is written only when the checked date differs, so a date that is already
    // acceptable is left alone.
    if (d != field->date())
        field->setDate(d);
}

// Showing a message and moving the focus both cause focus-out events. m_validating makes
// eventFilter ignore them, otherwise the field being refused would be checked again and a second
// message could open on top. The flag must cover the setFocus call as well as the message.
void StockReportFrame::refuse(const QString& text, QWidget* focus, const QString& title)
{
    m_validating = true;
    Msg::show({title, text, Msg::Icon::Information});
    if (focus)
        focus->setFocus();
    m_validating = false;
}

bool StockReportFrame::txtPrdId_Validate()
{
    const QString code = txtPrdId->text();
    // A blank code passes and leaves m_prdId and the name alone, whereas a blank name in
    // cboProduct_Validate clears both.
    if (code.trimmed().isEmpty())
        return true;
    long long id = 0;
    ErrorBox::guardStep(QStringLiteral("(Validating) "),
                        [&] { id = GroupRates::ProductByCode(*m_st.gcnMst, m_st.gintNewId, code); });
    // The id starts at 0 and the guard leaves it there if the lookup fails, so an unknown code and
    // a failed query are both refused here.
    if (id == 0) {
        cboProduct->setEditText(QString());
        m_prdId = 0;
        refuse(QStringLiteral("Product Not found"), txtPrdId);
        return false;
    }
    m_prdId = id;
    ErrorBox::guardStep(QStringLiteral("(Validating) "), [&] {
        ListDropDown::showEntry(cboProduct, QVariant::fromValue(id), GroupRates::ProductName(*m_st.gcnMst, id));
    });
    return true;
}

bool StockReportFrame::cboProduct_Validate()
{
    const QString name = cboProduct->currentText();
    // An empty name is allowed while moving between fields. Validating is where a ledger without a
    // product is turned down.
    if (name.trimmed().isEmpty()) {
        txtPrdId->clear();
        m_prdId = 0;
        return true;
    }
    long long id = 0;
    ErrorBox::guardStep(QStringLiteral("(Validating) "),
                        [&] { id = GroupRates::ProductByName(*m_st.gcnMst, m_st.gintNewId, name); });
    if (id == 0) {
        txtPrdId->clear();
        m_prdId = 0;
        refuse(QStringLiteral("Product not found."), cboProduct);
        return false;
    }
    // The id is stored before the code is looked up, so the product stays chosen even if filling
    // in its code fails.
    m_prdId = id;
    ErrorBox::guardStep(QStringLiteral("(Validating) "),
                        [&] { txtPrdId->setText(GroupRates::ProductCode(*m_st.gcnMst, id)); });
    return true;
}

bool StockReportFrame::CboGdn_Validate()
{
    if (!nameToId(
            CboGdn, &m_gdnId, QStringLiteral("(Gdn Validating) "),
            [&](const QString& name) { return GdnTransferReport::GodownByName(m_st, name); },
            QStringLiteral("Godown name not found in the master.")))
        return false;
    // The box shows the master's name, which the headings print.
    const int i = m_gdnId > 0 ? CboGdn->findData(m_gdnId) : -1;
    // findData gives -1 for an id that isn't in the list, and then the typed text is left as it
    // is.
    if (i >= 0)
        CboGdn->setCurrentIndex(i);
    return true;
}

// Shared rule for typed names: blank is accepted with an id of 0, a match stores its id, and
// anything else is refused with an id of 0. True therefore doesn't mean something was chosen, and
// callers that need a choice must test the id as well.
bool StockReportFrame::nameToId(QComboBox* list, long long* id, const QString& step,
                                const std::function<long long(const QString&)>& find, const QString& notFound,
                                const QString& title)
{
    const QString name = list->currentText();
    *id = 0;
    if (name.trimmed().isEmpty())
        return true;
    // The id was zeroed before this, so a lookup that fails can't leave the previous choice in
    // place under a new name.
    ErrorBox::guardStep(step, [&] { *id = find(name); });
    if (*id > 0)
        return true;
    refuse(notFound, list, title);
    return false;
}

bool StockReportFrame::cmbPrdGrp_Validate()
{
    return nameToId(
        cmbPrdGrp, &m_prdGrpId, m_prdGrpStep,
        [&](const QString& name) { return StockValuation::SubGroupByName(m_st, name); },
        QStringLiteral("Product Group Name not found."), QStringLiteral("validation Message"));
}

bool StockReportFrame::cmbSource_Validate()
{
    if (!nameToId(
            cmbSource, &m_sourceId, QStringLiteral("Validating "),
            [&](const QString& name) { return StockMovement::SourceByName(m_st, name); },
            QStringLiteral("Product Source not found.")))
        return false;
    // Selecting the matching entry replaces what was typed with the name held in the list. A blank
    // source has an id of 0 and keeps its blank text.
    const int i = m_sourceId > 0 ? cmbSource->findData(m_sourceId) : -1;
    if (i >= 0)
        cmbSource->setCurrentIndex(i);
    return true;
}

void StockReportFrame::addPictureAndClose(QBoxLayout* right, const std::function<void()>& ok)
{
    Picture1 = WindowBuild::named<QLabel>(this, QStringLiteral("Picture1"));
    right->addWidget(Picture1);
    // The bar was named PrgBar1 in the constructor, and windows using this layout give it a
    // different object name.
    PrgBar->setObjectName(QStringLiteral("PrgBar"));
    addCloseButtons(right, QStringLiteral("C&lose"), ok);
}

// Returns true with the bar and the waiting text still showing, so the caller must clear them
// after the report has run.
bool StockReportFrame::startTreeOk(const std::function<bool()>& checks)
{
    // If the focus is still in the source box, no focus-out check has run for its text. That
    // happens when Ok is triggered from the keyboard.
    if (cmbSource->isAncestorOf(QApplication::focusWidget()) && !cmbSource_Validate())
        return false;
    if (!checks())
        return false;
    Picture1->setText(QStringLiteral("Generating Report. Please Wait ..."));
    PrgBar->show();
    return true;
}

bool StockReportFrame::datesValid()
{
    // The start date is tested first, so when both are invalid the focus goes there.
    for (DateField* d : {dtpStartDate, dtpEndDate})
        if (!mdlDate::IsValidDate(m_st, d->date())) {
            d->setFocus();
            return false;
        }
    return true;
}

// Runs on Ok. The null tests let windows that build only some of the fields share it. Pending text
// is resolved first, because the later tests read the ids it sets; then missing choices are
// refused, then dates. The first failure shows its message and stops the rest.
bool StockReportFrame::Validating()
{
    // A box confirmed from the keyboard without leaving it counts too.
    if (txtPrdId && txtPrdId->hasFocus() && !txtPrdId_Validate())
        return false;
    if (cboProduct && cboProduct->isAncestorOf(QApplication::focusWidget()) && !cboProduct_Validate())
        return false;
    // The godown name is resolved each time while its list is enabled, because switching from
    // "All" back to "Selected" leaves a visible name with an id of 0.
    if (CboGdn && CboGdn->isEnabled() && !CboGdn_Validate())
        return false;
    if (cboProduct && cboProduct->currentText().trimmed().isEmpty()) {
        refuse(QStringLiteral("Please select a product for Ledger"), cboProduct, productTitle);
        return false;
    }
    // Catches "Selected" with a blank name, which CboGdn_Validate accepts.
    if (OptGdn1 && OptGdn1->isChecked() && m_gdnId == 0) {
        refuse(QStringLiteral("Please select Godown"), CboGdn, godownTitle);
        return false;
    }
    if (dtpStartDate) {
        const QDate fr = dtpStartDate->date();
        const QDate to = dtpEndDate->date();
        if (fr < m_st.gdtFrDate || fr > m_st.gdtToDate) {
            refuse(QStringLiteral("Out of financial year."), dtpStartDate);
            return false;
        }
        if (to > m_st.gdtToDate) {
            refuse(QStringLiteral("Out of financial year."), dtpEndDate);
            return false;
        }
        if (to < m_st.gdtFrDate) {
            refuse(QStringLiteral("Out of financial year."), dtpStartDate);
            return false;
        }
        // Both dates are within the year by now, so this finds only reversed ones, such as a start
        // on the 10th and an end on the 5th of one month. No field is focused, since either could
        // be the wrong one.
        if (fr > to) {
            refuse(dateOrderText, nullptr, dateOrderTitle);
            return false;
        }
    }
    return true;
}

// Takes the name from the list's text, so CboGdn_Validate must have run for it to be the master's
// spelling.
QString StockReportFrame::godownHeading() const
{
    return m_gdnId > 0 ? QStringLiteral("  For Godown : ") + CboGdn->currentText()
                       : QStringLiteral("  For All Godowns");
}

// Begins with " + '" because it is a fragment to append to a formula that already ends in a closed
// string. dateValuesFormula joins it to dateValues, giving DateValues = '...' + '  For All
// Godowns' when no godown is chosen. The name is passed through quoted because it sits inside
// single quotes.
QString StockReportFrame::godownFormula() const
{
    return QStringLiteral(" + '") + quoted(godownHeading()) + QLatin1Char('\'');
}

QString StockReportFrame::dateValues() const
{
    return QStringLiteral("DateValues = 'From date : ") + dtpStartDate->date().toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("    To Date : ") + dtpEndDate->date().toString(QStringLiteral("dd/MM/yyyy")) +
           QLatin1Char('\'');
}

QString StockReportFrame::dateValuesFormula() const { return dateValues() + godownFormula(); }

// Needs m_runId from a finished build, as the selection is limited to that run's rows. A null
// fileName means the window has no box for it, so the check for a blank name is skipped.
bool StockReportFrame::startRequest(QLineEdit* fileName)
{
    if (optFile->isChecked() && fileName && fileName->text().trimmed().isEmpty())
        return ReportOutputChoice::refuseFileName(fileName);
    // Comes before the selection and routing, since both are set on the request that this call
    // begins.
    newRequest();
    Cr.setSelectionFormula(ReportRun::Selection(m_table, m_runId));
    routeOutput(Cr, fileName ? fileName->text().trimmed() : QString());
    return true;
}

// The server form of a report has its own file: "RptStkLdgrTree" becomes RptStkLdgrTreeSQL.rpt,
// otherwise RptStkLdgrTree.rpt. The password and data files are set only for the latter. Files are
// assigned by position, so the order of dataFiles must match the report's.
void StockReportFrame::setReportFile(const QString& name, bool server, const QStringList& dataFiles)
{
    Cr.setReportFileName(QLatin1Char('\\') + name + (server ? QStringLiteral("SQL.rpt") : QStringLiteral(".rpt")));
    if (server)
        return;
    Cr.setPassword(QStringLiteral("\n") + m_st.gstrDbPwd);
    for (int i = 0; i < dataFiles.size(); ++i)
        Cr.setDataFile(i, dataFiles.at(i));
}

// Last step of a ledger, to be called after startRequest. It fills formulas 0 to 5, so a caller's
// own formulas must start at 6. A send function replaces the usual run, and the bar is hidden
// after either.
void StockReportFrame::runLedgerReport(const QString& docFile, const std::function<void()>& send)
{
    if (optFile->isChecked()) {
        Cr.setPrintFileType(17);
        Cr.setPrintFileName(QLatin1Char('\\') + docFile);
    }
    Cr.setFormula(0, dateValuesFormula());
    setCompanyFormulas();
    if (send)
        send();
    else
        Cr.runAndReport();
    PrgBar->hide();
}

// Creates the fields in the order they are shown, which also gives the default tab order.
// godownFirst only decides whether the godown frame stands above or below the unit list.
void StockReportFrame::treeLedgerLayout(bool godownFirst)
{
    tree = new ProductTreeSelector(m_st, this);
    auto* filters = new QVBoxLayout;
    addDates(filters);
    if (godownFirst)
        filters->addWidget(godownFrame());
    addUnit(filters);
    if (!godownFirst)
        filters->addWidget(godownFrame());
    filters->addWidget(
        destinationFrame({QStringLiteral("Screen"), QStringLiteral("Print Preview"), QStringLiteral("File")}));
    filters->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(tree, 1);
    row->addLayout(filters);
    auto* root = new QVBoxLayout(this);
    root->addLayout(row, 1);
    addButtons(root);
    resize(675, 455);
}

// Hands back both columns so the caller can add its remaining fields. The right one is still empty
// at this point.
StockReportFrame::Columns StockReportFrame::treeColumns()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    root->addLayout(left, 1);
    root->addLayout(right, 1);
    addDates(left);
    tree = new ProductTreeSelector(m_st, this);
    left->addWidget(tree, 1);
    addSource(left);
    left->addWidget(godownFrame());
    addUnit(left);
    return {left, right};
}

// Returns the list window only when the screen was chosen. Null covers a refused check, a failed
// build and a report sent elsewhere, so it can't be read as an error.
QWidget* StockReportFrame::ledgerTreeOk(const std::function<bool()>& build, const std::function<QWidget*()>& openList,
                                        const QString& heading, const std::function<void()>& send)
{
    if (!checkAndBuild([this] { return Validating(); }, build))
        return nullptr;
    if (optScreen->isChecked()) {
        QWidget* list = openList();
        // The list deletes itself when closed, so the returned pointer is good only until then.
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->setWindowModality(Qt::ApplicationModal);
        list->show();
        PrgBar->hide();
        return list;
    }
    startRequest(nullptr);
    // "Print Preview" is the report window; these ledgers go to no printer.
    Cr.setDestination(optFile->isChecked() ? ReportRequest::Destination::File : ReportRequest::Destination::Window);
    setReportFile(QStringLiteral("RptStkLdgrTree"), m_st.gintSqlType != 1,
                  {m_st.gstrDatWkDb, m_st.gstrMstDb, m_st.gstrMstDb, m_st.gstrMstDb});
    // Index 6 is the first one free after the date formula at 0 and the company formulas at 1 to
    // 5.
    if (!heading.isEmpty())
        Cr.setFormula(6, QStringLiteral("RptHdng = '") + quoted(heading) + QLatin1Char('\''));
    runLedgerReport(QStringLiteral("StkLdgr.doc"), send);
    return nullptr;
}

QString StockReportFrame::quoted(QString text) { return ReportFormulas::quoted(std::move(text)); }

void StockReportFrame::setCompanyFormulas()
{
    const QList<std::pair<const char*, QString>> company{{"CompName", m_st.gstrCompName},
                                                         {"CompAdd1", m_st.gstrCompAdd1},
                                                         {"CompAdd2", m_st.gstrCompAdd2},
                                                         {"CompCity", m_st.gstrCompCity},
                                                         {"CompPin", m_st.gstrCompPin}};
    // Indexes are shifted by one because 0 holds the date heading: CompName goes to 1 and CompPin
    // to 5.
    for (int i = 0; i < company.size(); ++i)
        Cr.setFormula(i + 1, QString::fromLatin1(company[i].first) + QStringLiteral("= '") + quoted(company[i].second) +
                                 QLatin1Char('\''));
}

bool StockReportFrame::replaceRun(const QString& label, const QList<QVariantList>& rows)
{
    return replaceRunWith(
        label, [&](Connection& cn, long long last) { return StockSql::replaceRun(cn, m_table, last, rows); });
}

bool StockReportFrame::populateRun(const QString& label, const std::function<QList<QVariantList>()>& build)
{
    QList<QVariantList> rows;
    // The rows are computed in full before anything is written, so if this fails the previous
    // run's rows and m_runId are untouched.
    if (!ErrorBox::guardStep(label, [&] { rows = build(); }))
        return false;
    // A maximum of 0 would turn the bar into a busy indicator, so an empty result uses 1 and shows
    // 0 of 1. Three rows show 3 of 3.
    PrgBar->setMaximum(std::max<qsizetype>(1, rows.size()));
    PrgBar->setValue(int(rows.size()));
    return replaceRun(label, rows);
}

// Passes the previous run id in and stores the new one, so the window keeps track of a single run.
// If replace throws, the assignment doesn't happen and the old id remains for deleteRun.
bool StockReportFrame::replaceRunWith(const QString& label,
                                      const std::function<long long(Connection&, long long)>& replace)
{
    return ErrorBox::guardStep(label, [&] { m_runId = replace(workDb(), m_runId); });
}

void StockReportFrame::deleteRunRows(Connection& cn, long long runId) { ReportRun::Delete(cn, m_table, runId); }

// Writing and deleting both go through here, so a run is removed from the same database it was
// written to.
Connection& StockReportFrame::workDb() const { return m_table.inYear ? *m_st.gcnYear : *m_st.gcnDatWk; }

void StockReportFrame::deleteRun(const QString& label)
{
    // An id of 0 means there is nothing to delete. It is reset only after the delete succeeds, so
    // after a failure the run is still known.
    if (m_runId != 0 && ErrorBox::guardStep(label, [&] { deleteRunRows(workDb(), m_runId); }))
        m_runId = 0;
}

void StockReportFrame::closeEvent(QCloseEvent* e)
{
    // Set before anything else so that focus lost during closing doesn't start a name check and
    // bring up a message.
    m_closing = true;
    deleteRun(QStringLiteral("(Form Unload) "));
    QWidget::closeEvent(e);
}

void StockReportFrame::showEvent(QShowEvent* e)
{
    // A closed window can be shown again, and without this reset its focus checks would stay
    // switched off.
    m_closing = false;
    QWidget::showEvent(e);
}

// True while closing or when the focus has moved to the cancel or close button, so a half-typed
// name doesn't stop the user from getting out. A button that was never created is null and can't
// match, because now is tested first.
bool StockReportFrame::leaving() const
{
    const QWidget* now = QApplication::focusWidget();
    return m_closing || (now && (now == cmdCancel || now == cmdClose));
}

// Does the checking for fields that installed this filter. A name is checked when its field loses
// focus, and a refused field gets the focus back. Events other than the swallowed apostrophe are
// passed on, so the widgets still handle their own focus changes.
bool StockReportFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true drops the keystroke, so an apostrophe can't be typed into the godown, group
    // or source list. The product fields are not included.
    if (event->type() == QEvent::KeyPress && (watched == CboGdn || watched == cmbPrdGrp || watched == cmbSource) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Apostrophe)
        return true;
    // A popup, such as a list dropping down, takes the focus for a moment without the user having
    // left the field, so that reason is skipped.
    if (event->type() == QEvent::FocusOut && !m_validating && !leaving() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The focus change is still in progress here, so the return to the field waits for the
        // event loop. Passing w as the timer's context cancels the call if the widget is destroyed
        // first.
        auto later = [](QWidget* w) { QTimer::singleShot(0, w, [w] { w->setFocus(); }); };
        // Each branch tests the watched field before validating, so one event checks at most one
        // field. The list branches also skip the check while the focus is in their own dropped
        // list, because the user is still choosing.
        if (watched == txtPrdId && !txtPrdId_Validate())
            later(txtPrdId);
        else if (watched == cboProduct &&
                 !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {cboProduct}) && !cboProduct_Validate())
            later(cboProduct);
        else if (watched == CboGdn && CboGdn->isEnabled() &&
                 !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {CboGdn}) && !CboGdn_Validate())
            later(CboGdn);
        else if (watched == cmbPrdGrp && cmbPrdGrp->isEnabled() &&
                 !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {cmbPrdGrp}) && !cmbPrdGrp_Validate())
            later(cmbPrdGrp);
        else if (watched == cmbSource && !ListDropDown::focusInDroppedList(QApplication::focusWidget(), {cmbSource}) &&
                 !cmbSource_Validate())
            later(cmbSource);
    }
    return QWidget::eventFilter(watched, event);
}
