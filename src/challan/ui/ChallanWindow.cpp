/*
 * Carries what the challan windows share: it turns a line into cell text, runs the save, edit and
 * delete steps through ChallanDoc, and looks after the lists that open over the grid. Columns are
 * asked for by content, since gridColumns() decides which ones a form has and where. The open
 * challan's id, links, lines and totals sit in state, and a save leaves m_saved for the print that
 * may follow.
 */
#include "challan/ui/ChallanWindow.h"

#include "core/LibFun01.h"
#include "core/Msg.h"
#include "core/ui/DateField.h"
#include "core/ui/GridEditor.h"
#include "core/ui/ListDropDown.h"
#include "core/ui/LXUtil01Ui.h"
#include "core/ui/LibProc01.h"
#include "core/ui/EntryGridModel.h"
#include "counter/QuotationDoc.h"
#include "trade/DocRows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace CD = ChallanDoc;

ChallanWindow::ChallanWindow(AppState& st, Texts texts, QWidget* parent)
    : TradeDocWindow(st, state, std::move(texts), parent)
{
}

DocWindow::Texts ChallanWindow::dcSeries(Texts texts)
{
    texts.lastMsg = QStringLiteral("Last DC of the series");
    texts.firstMsg = QStringLiteral("First DC of the series");
    texts.noRecordsTitle = QStringLiteral("Search DC");
    return texts;
}

// Gives -1 when this form has no such column, so callers must test it before using it as an index.
int ChallanWindow::col(Col c) const
{
    for (int i = 0; i < gridColumns().size(); ++i)
        if (gridColumns()[i].content == c)
            return i;
    return -1;
}

ChallanWindow::Col ChallanWindow::content(int column) const
{
    // A column outside the grid reads as the serial number, which is why CellText checks the range
    // itself.
    return column >= 0 && column < gridColumns().size() ? gridColumns()[column].content : Col::Sr;
}

QString ChallanWindow::CellText(const TradeLine& l, int column) const
{
    if (column < 0 || column >= gridColumns().size())
        return QString();
    switch (gridColumns()[column].content) {
    case Col::Sr: return TradeLines::IdText(l.sr);
    case Col::Code: return l.code;
    case Col::Name: return l.name;
    case Col::Godown: return l.godown;
    case Col::Batch: return l.batch;
    // The names cross here: the Bal column shows stock, while the Stock column further down shows
    // available.
    case Col::Bal: return l.stock;
    case Col::Expiry: return DocRows::ExpiryText(l.expiry);
    case Col::Unit: return l.unit;
    case Col::Qty: return TradeLines::NumberText(l.qty);
    case Col::Free: return TradeLines::NumberText(l.freeQty);
    case Col::Rate: return TradeLines::MoneyText(l.rate);
    case Col::ActualRate: return TradeLines::MoneyText(l.actualRate);
    case Col::Amount: return TradeLines::MoneyText(l.amount);
    case Col::DiscRate: return TradeLines::MoneyText(l.discRate);
    case Col::DiscVal: return TradeLines::MoneyText(l.discVal);
    case Col::TaxType: return l.taxType.text();
    case Col::TaxRate: return TradeLines::MoneyText(l.taxRate);
    case Col::TaxVal: return TradeLines::MoneyText(l.taxVal);
    case Col::TotAmount: return TradeLines::MoneyText(l.totAmount);
    case Col::PrdId: return l.isProduct() ? QString::number(l.prdId()) : QString();
    case Col::Stock: return TradeLines::NumberText(l.available);
    case Col::UnitId: return TradeLines::IdText(l.unitId);
    case Col::BatchCtrl: return TradeLines::ToCell(l.batchControl).toString();
    case Col::BasRate: return TradeLines::MoneyText(l.basRate);
    case Col::PrdEntId: return TradeLines::NumberText(TradeLines::ToCell(l.prdEntId));
    case Col::Mrp: return TradeLines::MoneyText(l.mrp);
    case Col::TaxCode: return TradeLines::IdText(l.taxCode);
    case Col::MrpPerBase: return TradeLines::MoneyText(l.mrpPerBase);
    case Col::Profit: return TradeLines::MoneyText(l.profit);
    case Col::PurRate: return TradeLines::MoneyText(l.purRate);
    case Col::GdnId: return TradeLines::IdText(l.gdnId);
    }
    return QString();
}

QStringList ChallanWindow::makeChallanGrid()
{
    struct Heading {
        QString header;
        bool right;
    };
    QList<Heading> headings;
    for (const Column& c : gridColumns()) {
        const QString title = c.content == Col::Batch    ? m_st.gstrCapBatch + QString::fromLatin1(c.title)
                              : c.content == Col::Expiry ? m_st.gstrCapExpiry + QString::fromLatin1(c.title)
                                                         : QString::fromLatin1(c.title);
        headings.append({title.leftJustified(c.width, QLatin1Char(' ')), c.right});
    }
    makeLineGrid(&state.lines, new EntryGridModel<TradeLine>(
                                   headings, [this](const TradeLine& l, int c) { return CellText(l, c); }, 1, 2, this));
    m_gridFirstCol = 1;
    m_gridKind.enterCellFocusesGrid = true;
    CboUnit1->setEditable(true);
    // Without NoInsert, Enter on a typed text would add it to the list as a new item.
    CboUnit1->setInsertPolicy(QComboBox::NoInsert);
    QStringList headers;
    for (const Heading& h : headings)
        headers << h.header;
    return headers;
}

void ChallanWindow::CmdSave_Click()
{
    // Dropped first, so a yes from an earlier save cannot stand while this one runs.
    state.blnSaved = false;
    state.blnSaved = saveShown([this] {
        CD::Input in = saveInput();
        const CD::Result r = CD::SaveDoc(m_st, in);
        if (!r.saved()) {
            checkFocus(r.check);
            return false;
        }
        // SaveDoc takes the input by reference, so the net is read from it after the save,
        // together with the saved id.
        m_saved = PrintRequest::of(docKind(), r.spId, in.footer.net);
        return true;
    });
}

void ChallanWindow::CmdsavePrint_Click()
{
    CmdSave_Click();
    if (state.blnSaved)
        printDialog(QStringLiteral("Delivery Challan Report"), m_saved);
}

void ChallanWindow::CmdCancel_Click() { cancelDoc(TxtDocPrefix); }

bool ChallanWindow::editAllowed()
{
    QString refusal;
    // A step that returns false also refuses the edit, so changes open only after the guard was
    // read and came back empty.
    if (!step(QStringLiteral("Editing "), [&] { refusal = CD::EditRefusal(m_st, state.lngTrnId); }))
        return false;
    if (!refusal.isEmpty()) {
        Msg::show({QString(), refusal, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

bool ChallanWindow::deleteAllowed()
{
    CD::Refusal refusal;
    if (!step(QStringLiteral("Deleting "), [&] { refusal = CD::DeleteRefusal(m_st, state.lngTrnId); }))
        return false;
    if (!refusal.text.isEmpty()) {
        Msg::show({refusal.title, refusal.text, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return false;
    }
    return true;
}

void ChallanWindow::clearDoc()
{
    LibProc01::ClearCtrls(this);
    showLines({});
    // The totals live in state, not in a control, so the last challan's figures would stay without
    // this.
    state.totals = {};
}

void ChallanWindow::nameLineGodowns(QList<TradeLine>& lines, const QComboBox* list)
{
    QHash<long long, QString> names;
    for (int i = 0; i < list->count(); ++i)
        names.insert(list->itemData(i).toLongLong(), list->itemText(i));
    // A godown id that is not in the list leaves the name blank, replacing whatever the line
    // showed before.
    for (TradeLine& l : lines)
        l.godown = names.value(l.gdnId.value_or(0));
}

void ChallanWindow::deleteOnYes(const QString& question)
{
    if (Msg::show({QString(), question, Msg::Icon::Question, Msg::Yes | Msg::No, Msg::Yes}) != Msg::Yes)
        return;
    // The guard is read again inside the transaction, so a bill made while the question stood open
    // comes back as Invoiced with nothing deleted. Failed needs no box here, as DeleteDoc has
    // shown its own.
    const CD::Status s = CD::DeleteDoc(m_st, state.lngTrnId, state.links);
    if (s == CD::Status::Invoiced) {
        // DeleteDoc gives only a status, so the guard is asked once more for the text and title.
        const CD::Refusal again = CD::DeleteRefusal(m_st, state.lngTrnId);
        Msg::show({again.title, again.text, Msg::Icon::Critical, Msg::Ok, Msg::Ok});
        return;
    }
    if (s == CD::Status::Deleted)
        showDeleted();
}

void ChallanWindow::showHeader(const CD::Loaded& d)
{
    // Kept for deleteOnYes, which hands them to DeleteDoc.
    state.links = d.links;
    showLoaded(d, QStringLiteral("Loading "));
    showDispatch(d);
}

int ChallanWindow::ChosenGodown(const QComboBox* list)
{
    const QString typed = list->currentText().trimmed();
    int at = list->currentIndex();
    // In an editable list the index can still point at the earlier choice while the text has been
    // typed over, so it counts only when both agree. This also keeps the chosen one of two items
    // with the same text.
    if (at >= 0 && list->itemText(at).trimmed().compare(typed, Qt::CaseInsensitive) == 0)
        return at;
    at = -1;
    // The search runs to the end, so the last of several matches is returned; an empty text
    // matches nothing and gives -1.
    for (int i = 0; i < list->count(); ++i) {
        const QString item = list->itemText(i);
        // The name is what stands before the last opening bracket: "Shop (North) (12 Pcs)" gives
        // "Shop (North)". Without a bracket the index is -1, for which left returns the whole
        // text.
        const QString name = item.left(item.lastIndexOf(QStringLiteral(" (")));
        if (!typed.isEmpty() && (item.trimmed().compare(typed, Qt::CaseInsensitive) == 0 ||
                                 name.trimmed().compare(typed, Qt::CaseInsensitive) == 0))
            at = i;
    }
    return at;
}

long long ChallanWindow::productNamed(QComboBox* list, const QString& text, const QString& lineBreak)
{
    long long prdId = 0;
    // The caller gets 0 for a failed lookup and for an unknown name; only the second shows the box
    // below and puts the focus back on the list.
    if (!step(QStringLiteral("Validating "), [&] { prdId = QuotationDoc::ProductByName(m_st, text); }))
        return 0;
    if (prdId <= 0) {
        Msg::show({QStringLiteral("Informative message"),
                   QStringLiteral("The following product not found in master.") + lineBreak + text,
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        list->setFocus();
        return 0;
    }
    return prdId;
}

bool ChallanWindow::ownListEvent(QComboBox* list, QObject* watched, QEvent* event, bool& taken,
                                 const std::function<void()>& left)
{
    // The return value says whether the event belongs to this list, taken whether it has been used
    // up.
    taken = false;
    if (watched != list && watched != list->lineEdit() && watched != list->view())
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ListDropDown::gridListKey(list, watched, ke, false) == ListDropDown::GridKey::Enter) {
            listEditor_Enter(list);
            taken = true;
        } else if (ke->text() == QLatin1String("'")) {
            // An apostrophe is used up here, so typing one does not change the list's text.
            taken = true;
        }
    } else if (event->type() == QEvent::FocusOut && watched != list->view() && list->isVisible() && !m_committed &&
               GridEditor::leftForControl(list, static_cast<QFocusEvent*>(event))) {
        // Runs before the editor is hidden, so the callback still finds the list open with its
        // text. taken stays false, as the focus change is only watched.
        if (left)
            left();
        hideEditor(list);
    }
    return true;
}
