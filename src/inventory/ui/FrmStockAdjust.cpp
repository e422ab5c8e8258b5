#include "inventory/ui/FrmStockAdjust.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/WindowBuild.h"
#include "core/ui/WindowRegistry.h"
#include "inventory/TransferDoc.h"
#include "masters/MasterLookups.h"
#include "masters/ui/StockDocDialog.h"
#include "printing/ui/StockViewers.h"
#include "trade/LineEntry.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace SA = StockAdjust;
using WindowBuild::named;

namespace {

FrmStockAdjust::Layout layoutOf(const SA::Kind& k)
{
    FrmStockAdjust::Layout l;
    if (k.batches)
        l = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return l;
}

DocWindow::Texts textsOf()
{
    DocWindow::Texts t;
    t.errorTitle = QStringLiteral("Information Message");
    t.lastMsg = QStringLiteral("Last record of the series");
    t.firstMsg = QStringLiteral("First record of the series");
    t.noRecordsTitle = QStringLiteral("Search Record");
    t.addNewMsg = QStringLiteral("Do you want to add new record?");
    return t;
}

QString money(const TradeLine::Number& v) { return LibFun01::FormatAmount(v.value_or(0)); }

QString cellOf(const FrmStockAdjust::Layout& c, const TradeLine& l, int col)
{
    const auto text = [](const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
    if (col == 0)
        return TradeLines::IdText(l.sr);
    if (col == c.code)
        return text(l.code);
    if (col == c.name)
        return text(l.name);
    if (col == c.batch)
        return text(l.batch);
    if (col == c.expiry)
        return text(TradeLines::ToCell(l.expiry));
    if (col == c.qty)
        return l.qty ? QString::number(l.qty.value_or(0), 'g', 12) : QString();
    if (col == c.unit)
        return text(l.unit);
    if (col == c.rate)
        return l.isProduct() ? money(l.rate) : QString();
    if (col == c.amount)
        return l.isProduct() ? money(l.amount) : QString();
    if (col == c.prdId)
        return l.isProduct() ? QString::number(l.prdId()) : QString();
    if (col == c.unitId)
        return TradeLines::IdText(l.unitId);
    if (col == c.prdEntId)
        return text(TradeLines::ToCell(l.prdEntId));
    return QString();
}

QList<EntryGridModel<TradeLine>::Column> gridColumns(AppState& st, const SA::Kind& k, const FrmStockAdjust::Layout& c)
{
    // A heading's blanks set its width; ">" marks a right-aligned column.
    const QStringList headers = k.batches ? QStringList{QStringLiteral("Sr."),
                                                        QStringLiteral("Prod.Code"),
                                                        QStringLiteral("Prod Name") + QString(55, QLatin1Char(' ')),
                                                        st.gstrCapBatch + QString(5, QLatin1Char(' ')),
                                                        st.gstrCapExpiry + QString(15, QLatin1Char(' ')),
                                                        QStringLiteral(">Qty         "),
                                                        QStringLiteral(">Unit          "),
                                                        QStringLiteral(">Rate          "),
                                                        QStringLiteral(">Amount      ")}
                                          : QStringList{QStringLiteral("Sr."),
                                                        QStringLiteral("Prod.Code"),
                                                        QStringLiteral("Prod Name") + QString(67, QLatin1Char(' ')),
                                                        QStringLiteral(">Qty        "),
                                                        QStringLiteral(">Unit         "),
                                                        QStringLiteral(">Rate            "),
                                                        QStringLiteral(">Amount        ")};
    QList<EntryGridModel<TradeLine>::Column> out;
    for (int col = 0; col < c.count; ++col) {
        QString h = col < headers.size() ? headers[col] : QString();
        const bool right = h.startsWith(QLatin1Char('>'));
        if (right)
            h.remove(0, 1);
        out.append({h,
                    [c, col](const TradeLine& l, int) { return cellOf(c, l, col); },
                    {},
                    right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    return out;
}

TradeLine emptyLine(int sr)
{
    TradeLine l;
    l.sr = sr;
    return l;
}

}  // namespace

FrmStockAdjust::FrmStockAdjust(AppState& st, const SA::Kind& k, const OpenRequest& req, QWidget* parent)
    : StockDocWindow(st, state, textsOf(), parent), kind(k), cols(layoutOf(k))
{
    setObjectName(kind.window);
    m_handedId = req.openId;
    setWindowTitle(kind.caption);
    searchDoc = [this](int docId) {
        lngSF1Id = state.lngTrnId;
        if (kind.batches) {
            frmSrchStkPhrm dlg(m_st, docId, this);
            dlg.exec();
            return dlg.picked > 0 ? dlg.picked : state.lngTrnId;
        }
        frmSearchStk dlg(m_st, docId, this);
        (kind.out ? dlg.FrmShortStk : dlg.FrmExcsStk) = this;
        dlg.exec();
        return lngSF1Id;
    };
    printDialog = [this](const PrintRequest& request) {
        if (kind.batches) {
            RptPhrmStock dlg(m_st, StockReports::Document{lngTemp, request.docId}, this);
            dlg.setWindowTitle(kind.reportCaption);
            dlg.exec();
        } else {
            RptStock dlg(m_st, StockReports::Document{lngTemp, request.docId}, this);
            dlg.setWindowTitle(kind.reportCaption);
            dlg.exec();
        }
    };
    build();
    m_busy = true;
    populateLists();
    setLines({});
    LibProc01::ClearDisableCtrls(this);
    // The date starts on today, as a new date picker does; it then keeps its
    // value from one document to the next.
    DTPDate->setDate(QDate::currentDate());
    setDefaults();
    m_busy = false;
    showHanded([this](long long id) { return showDoc(id, QStringLiteral("Loading ")); });
}

FrmStockAdjust::~FrmStockAdjust() = default;

void FrmStockAdjust::build()
{
    Commands commands = commandsOf(this);
    commands.save = [this] { SaveDoc(); };
    commands.close = [this] { cmdClose_Click(); };
    makeBars(commands);
    CboGdn = WindowBuild::listField(this, QStringLiteral("CboGdn"), true);
    CboCost = WindowBuild::listField(this, QStringLiteral("cboCost"), true);

    m_grid = new EntryGridModel<TradeLine>(gridColumns(m_st, kind, cols), cols.code, cols.name, this);
    makeStockGrid(m_grid, cols.code, {cols.prdId, cols.unitId, cols.prdEntId});
    // The batch windows list every unit; the others the line product's.
    if (kind.batches)
        CboUnit1->setObjectName(QStringLiteral("cmbUnit"));
    cboTaxType->hide();
    if (kind.plainFont)
        for (QWidget* w : std::initializer_list<QWidget*>{Fg, txtGrid})
            w->setFont(QFont(QStringLiteral("Verdana")));

    QHBoxLayout* head = numberHead();
    head->addWidget(new QLabel(QStringLiteral("Godown"), this));
    head->addWidget(CboGdn, 1);
    head->addWidget(new QLabel(QStringLiteral("Cost"), this));
    head->addWidget(CboCost, 1);
    resize(744, 385);
    layOutStock(head, {CmdNew, CmdEdit, CmdDelete, CmdSearch, CmdPrint, CmdSave, CmdsavePrint, CmdCancel, CmdClose}, {},
                {cmdUp, cmdDown, TxtDocPrefix, TxtDocNo, DTPDate, CboGdn, CboCost, Fg, CmdNew, CmdEdit, CmdDelete,
                 CmdSearch, CmdPrint, CmdSave, CmdsavePrint, CmdCancel, CmdClose},
                {CboGdn, CboCost});
    addNumberChecks();
    // The kind's lists decide which names are known.
    m_leave.add(CboGdn, [this] {
        return listId(
                   CboGdn, state.ids.gdnId,
                   [this](AppState& st, const QString& name) { return SA::GodownId(st, kind, name); },
                   TradeDoc::MsgNoGodown) >= 0;
    });
    m_leave.add(CboCost, [this] {
        return listId(
                   CboCost, state.ids.costId,
                   [this](AppState& st, const QString& name) { return SA::CostId(st, kind, name); },
                   TradeDoc::MsgNoCost) >= 0;
    });
    m_leave.add(DTPDate, [this] {
        keepDateInYear();
        return true;
    });
}

void FrmStockAdjust::populateLists()
{
    step(QStringLiteral("Populating "), [&] {
        for (QComboBox* c : {CboGdn, CboCost, cmbPrd})
            c->clear();
        for (const SA::Item& g : SA::Godowns(m_st, kind))
            CboGdn->addItem(g.name, g.id);
        for (const SA::Item& c : SA::CostCentres(m_st, kind))
            CboCost->addItem(c.name, c.id);
        for (const auto& [id, name] : MasterLookups::Products(m_st, QStringLiteral("Populating")))
            cmbPrd->addItem(name, id);
    });
}

// --- reads of the frame

QList<DocFrame::SeriesRow> FrmStockAdjust::readSeries(const QString& prefix) { return SA::Series(m_st, kind, prefix); }
long long FrmStockAdjust::readNextNo(const QString& prefix) { return SA::NextDocNo(m_st, kind, prefix); }
long long FrmStockAdjust::readFind(const QString& prefix, long long no) { return SA::FindDoc(m_st, kind, prefix, no); }
DocFrame::Number FrmStockAdjust::readNumber(long long id) { return SA::NumberOf(m_st, id); }

// --- hooks

void FrmStockAdjust::setLines(QList<TradeLine> lines)
{
    lines.append(emptyLine(int(lines.size()) + 1));
    state.lines = std::move(lines);
    m_grid->viewRows(&state.lines);
}

void FrmStockAdjust::clearDoc()
{
    LibProc01::ClearCtrls(this);
    setLines({});
    state.shown = {};
}

void FrmStockAdjust::setDefaults()
{
    resetCommands();
    if (kind.defaultDates)
        LXUtil01::SetDefaultDates(m_st, this);
    state.lngLastRow = 0;
    state.lngTrnId = 0;
    lngSF1Id = 0;
    state.ids.gdnId = 0;
    state.ids.costId = 0;
    CboGdn->setEditText(QString());
    CboCost->setEditText(QString());
    // Every stock document names its godown: a new one starts in the first.
    if (CboGdn->count() > 0) {
        CboGdn->setCurrentIndex(0);
        state.ids.gdnId = CboGdn->itemData(0).toLongLong();
    }
    if (kind.firstListEntries && CboCost->count() > 0) {
        CboCost->setCurrentIndex(0);
        state.ids.costId = CboCost->itemData(0).toLongLong();
    }
    state.blnNewDoc = false;
    step(QStringLiteral("SetDefault "), [&] { TxtDocPrefix->setText(SA::DefaultPrefix(m_st, kind)); });
}

bool FrmStockAdjust::showDoc(long long id, const QString& label)
{
    SA::Loaded d;
    if (!step(label, [&] { d = SA::Load(m_st, id); }) || !d.found)
        return false;
    showStockDoc(d.sf1Id, d.docPref, d.docNo, d.docDate, [&] {
        state.shown = d;
        lngSF1Id = d.sf1Id;
        lngTemp = d.sf1Id;
        state.ids.gdnId = d.gdnId;
        state.ids.costId = d.costId;
        step(QStringLiteral("Displaying "), [&] {
            CboGdn->setEditText(MasterLookups::GodownName(m_st, d.gdnId, QStringLiteral("Displaying")));
            CboCost->setEditText(MasterLookups::CostCentreName(m_st, d.costId, QStringLiteral("Displaying")));
        });
        setLines(d.lines);
    });
    return true;
}

// --- commands

void FrmStockAdjust::CmdEdit_Click()
{
    // Where the kind says so, the stored number is back even when the password is refused.
    if (kind.numberBeforePassword && state.lngTrnId > 0)
        putNumberBack(QStringLiteral("Edit Click "));
    openShownForEdit({txtGrid, cmbPrd});
}

void FrmStockAdjust::CmdDelete_Click()
{
    // Where the kind says so, the number and the check come before the password.
    deleteShown(
        kind.deleteQuestion, kind.numberBeforePassword, [this] { return SA::CanDelete(m_st, kind, state.shown); },
        [this] { return SA::Delete(m_st, kind, state.lngTrnId); });
}

void FrmStockAdjust::CmdPrint_Click() { printShown(); }

bool FrmStockAdjust::SaveDoc()
{
    if (txtGrid->isVisible())
        txtGrid->hide();
    SA::Input in;
    in.kind = &kind;
    SA::Header& h = in.header;
    h.newDoc = state.blnNewDoc;
    h.sf1Id = state.shown.sf1Id;
    h.lineIds = state.shown.lineIds;
    h.docPref = TxtDocPrefix->text();
    h.docNo = TxtDocNo->text();
    h.docDate = DTPDate->date();
    h.gdnId = state.ids.gdnId;
    h.costId = state.ids.costId;
    in.lines = state.lines.mid(0, state.lines.size() - 1);
    const SA::Result r = SA::Save(m_st, in);
    DTPDate->setDate(h.docDate);
    if (!r.saved()) {
        if (r.status == SA::Status::Refused && r.check.focus == DocChecks::Focus::Godown) {
            CboGdn->setFocus();
        } else if (r.status == SA::Status::Refused) {
            Fg->setFocus();
            if (r.check.row >= 0)
                setGridCell(r.check.row, cols.qty);
        }
        return false;
    }
    lngTemp = r.sf1Id;
    m_saved = {docKind(), r.sf1Id, QString()};
    Msg::show({QString(), QStringLiteral("Record Saved."), Msg::Icon::Information, Msg::Ok, Msg::Ok});
    toIdle();
    return true;
}

void FrmStockAdjust::CmdsavePrint_Click() { printSaved(SaveDoc()); }

void FrmStockAdjust::cmdClose_Click()
{
    if (kind.askClose && Msg::show({QString(), QStringLiteral("Are you sure to Quit?"), Msg::Icon::Question,
                                    Msg::Yes | Msg::No, Msg::No}) != Msg::Yes)
        return;
    m_closing = true;
    close();
}

// --- grid

bool FrmStockAdjust::numberColumn(int col) const { return col == cols.qty || col == cols.rate || col == cols.amount; }

void FrmStockAdjust::moveRight()
{
    const int row = gridRow();
    const int col = gridCol();
    setGridCell(row, col >= cols.amount ? cols.code : col + 1);
}

bool FrmStockAdjust::checkGridRow(int row)
{
    if (row < 0 || row >= state.lines.size())
        return true;
    const TradeLine& l = state.lines[row];
    if (l.isProduct() && l.qty.value_or(0) <= 0) {
        Msg::show({QStringLiteral("Validation message"), SA::MsgZeroQty, Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

void FrmStockAdjust::lineKey(int row, int col, int key)
{
    if (key == GridEditor::kEnterKey) {
        moveRight();
        return;
    }
    if (col <= 0 || col > cols.amount)
        return;
    if (key == GridEditor::kApostropheKey)
        key = GridEditor::kNoKey;
    const TradeLine& line = state.lines[row];
    if (col > cols.name && !line.isProduct())
        return gridMessage(QStringLiteral("Validation message"), QStringLiteral("Please select the product first."));
    if ((col == cols.unit || col == cols.rate || col == cols.amount) && line.qty.value_or(0) <= 0)
        return gridMessage(QStringLiteral("Validation message"), QStringLiteral("Please enter Quantity."));
    state.blnEditCommitted = false;
    const QString cell = DocWindow::cellText(row, col);
    if (key == GridEditor::kBackspaceKey && cell.isEmpty())
        return;
    const auto seed = [&](QComboBox* list) {
        list->setEditText(key == GridEditor::kSpaceKey       ? cell
                          : key == GridEditor::kBackspaceKey ? cell.chopped(1)
                          : key != GridEditor::kNoKey        ? QString(QChar(key))
                                                             : QString());
    };
    if (col == cols.name) {
        placeEditor(cmbPrd);
        seed(cmbPrd);
        return;
    }
    if (col == cols.unit) {
        CboUnit1->clear();
        step(QStringLiteral("Populating "), [&] {
            if (kind.unitsOfProduct) {
                for (const TradeDoc::Item& u : LineEntry::FillUnitList(*m_st.gcnMst, line.prdId()))
                    CboUnit1->addItem(u.name, u.id);
            } else {
                for (const auto& [id, name] : MasterLookups::Units(m_st, QStringLiteral("Populating")))
                    CboUnit1->addItem(name, id);
            }
        });
        const long long unitId = line.unitId.value_or(0);
        CboUnit1->setCurrentIndex(unitId > 0 ? CboUnit1->findData(unitId) : -1);
        placeEditor(CboUnit1);
        if (key != GridEditor::kNoKey)
            seed(CboUnit1);
        CboUnit1->setProperty("navigated", false);
        ListDropDown::drop(CboUnit1);
        return;
    }
    if (col == cols.expiry) {
        openDateEditor(key);
        return;
    }
    placeEditor(txtGrid);
    GridEditor::seedText(txtGrid, key, cell, numberColumn(col));
}

bool FrmStockAdjust::lineHasProduct(int row) const
{
    return row >= 0 && row < state.lines.size() && state.lines[row].isProduct();
}

void FrmStockAdjust::removeLine(int row)
{
    if (removeRow(state.lines, row, [](TradeLine& l) -> std::optional<qint64>& { return l.sr; }))
        m_grid->refresh(Fg, m_gridMoving);
}

void FrmStockAdjust::fillLine(int row, long long prdId)
{
    if (!step(QStringLiteral("Validating "),
              [&] { SA::FillProduct(m_st, kind, state.lines[row], prdId, DTPDate->date(), state.ids.gdnId); }))
        return;
    if (state.lines.last().isProduct())
        state.lines.append(emptyLine(int(state.lines.size()) + 1));
    m_grid->refresh(Fg, m_gridMoving);
}

void FrmStockAdjust::productByName()
{
    const int row = gridRow();
    const QString text = cmbPrd->currentText();
    state.blnEditCommitted = true;
    if (text.trimmed().isEmpty()) {
        TradeLine& l = state.lines[row];
        l.productId = std::nullopt;
        l.name = QString();
        l.code = QString();
        hideEditor(cmbPrd);
        if (row < state.lines.size() - 1)
            removeLine(row);
        else
            m_grid->rowsChanged(row);
        return;
    }
    const long long prdId = productOfName(text);
    if (prdId <= 0)
        return;
    hideEditor(cmbPrd);
    state.lines[row].name = text;
    fillLine(row, prdId);
    setGridCell(row, cols.name + 1);
    Fg->setFocus();
}

void FrmStockAdjust::listEditor_Enter(QComboBox* list)
{
    if (list != CboUnit1)
        return;
    state.blnEditCommitted = true;
    const int row = gridRow();
    if (row >= state.lines.size())
        return;
    TradeLine& l = state.lines[row];
    const QString text = CboUnit1->currentText();
    if (text.trimmed().isEmpty()) {
        l.unitId = std::nullopt;
        l.unit = QString();
        m_grid->rowsChanged(row);
        hideEditor(CboUnit1);
        return;
    }
    QList<TradeDoc::Item> units;
    for (int i = 0; i < CboUnit1->count(); ++i)
        units << TradeDoc::Item{CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)};
    const int at = LineEntry::FindEntry(units, text);
    if (at < 0) {
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("The following Unit not found in master.\n") + text, Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        CboUnit1->setFocus();
        return;
    }
    l.unit = kind.unitsOfProduct ? units[at].name : text;
    l.unitId = units[at].id;
    // Without batches the purchase rate of the new unit is read; with batches the rate stays.
    if (kind.rateFollowsUnit)
        step(QStringLiteral("Key Press "), [&] {
            l.rate = LibFun01::FormatAmount(SA::RateOf(m_st, kind, l.prdId(), static_cast<int>(units[at].id),
                                                       DTPDate->date(), state.ids.gdnId, 1))
                         .toDouble();
            l.amount = LibFun01::FormatAmount(l.qty.value_or(0) * l.rate.value_or(0)).toDouble();
        });
    m_grid->rowsChanged(row);
    hideEditor(CboUnit1);
    moveRight();
}

void FrmStockAdjust::DTPFgDate_Enter()
{
    const bool taken = commitExpiry(state.blnEditCommitted, [this](int row, const QVariant& expiry) {
        state.lines[row].expiry = LineExpiry::Of(expiry);
        m_grid->rowsChanged(row);
    });
    if (taken)
        moveRight();
}

void FrmStockAdjust::txtGrid_Enter()
{
    if (commitText(state.blnEditCommitted))
        moveRight();
}

// The check of an edited cell; it writes the cell and the figures that follow.
bool FrmStockAdjust::validCell(int row, int col, const QString& text)
{
    TradeLine& l = state.lines[row];
    const double x = LibFun01::Val(text);
    const auto fmt = [](double v) { return LibFun01::FormatAmount(v).toDouble(); };
    if (col == cols.code)
        return codeTyped(
            row, text, state.blnEditCommitted,
            [&] {
                l.code = QString();
                l.name = QString();
            },
            [&](long long prdId) {
                l.name = QString();
                fillLine(row, prdId);
                state.lines[row].code = text;
                m_grid->rowsChanged(row);
            });
    if (col == cols.batch) {
        l.batch = text;
    } else if (col == cols.qty) {
        if (x <= 0)
            return false;
        l.qty = x;
        l.amount = fmt(l.rate.value_or(0) * x);
    } else if (col == cols.rate) {
        l.rate = fmt(x);
        l.amount = fmt(l.qty.value_or(0) * x);
    } else if (col == cols.amount) {
        l.amount = fmt(x);
        l.rate = l.qty.value_or(0) > 0 ? fmt(x / l.qty.value_or(0)) : 0.0;
    } else {
        return true;
    }
    m_grid->rowsChanged(row);
    return true;
}

bool FrmStockAdjust::fieldKey(QObject* field, QKeyEvent* ke)
{
    // An apostrophe cannot be typed into the godown or the cost centre.
    return (field == CboGdn || field == CboCost) && ke->text() == QLatin1String("'");
}
