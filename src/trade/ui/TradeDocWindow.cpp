#include "trade/ui/TradeDocWindow.h"

#include "core/LibFun01.h"
#include "core/ui/DateField.h"
#include "masters/ui/frmSrchPhrmDoc.h"
#include "masters/ui/mdlAddNew.h"
#include "trade/LineEntry.h"
#include "trade/TradeDoc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

TradeDocWindow::TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent)
    : DocWindow(st, frame, std::move(texts), parent)
{
    searchDoc = [this] {
        frmSrchPhrmDoc dlg(m_st, this);
        dlg.exec();
        return m_st.glngSrchDocId;
    };
}

QList<DocFrame::SeriesRow> TradeDocWindow::readSeries(const QString& prefix)
{
    QList<DocFrame::SeriesRow> rows;
    for (const TradeDoc::SeriesRow& r : TradeDoc::Series(m_st, docKind(), prefix))
        rows.append({r.spId, r.docNo});
    return rows;
}

long long TradeDocWindow::readNextNo(const QString& prefix) { return TradeDoc::NextDocNo(m_st, docKind(), prefix); }

long long TradeDocWindow::readFind(const QString& prefix, long long no)
{
    return TradeDoc::FindDoc(m_st, docKind(), prefix, no);
}

DocFrame::Number TradeDocWindow::readNumber(long long id)
{
    const TradeDoc::DocNumber n = TradeDoc::NumberOf(m_st, id);
    return {n.found, n.prefix, n.docNo};
}

bool TradeDocWindow::ValidatePartyCode()
{
    const QString code = TxtParty->text();
    if (code.trimmed().isEmpty())
        return true;
    TradeDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = TradeDoc::PartyByCode(m_st, code, cashParties()); }))
        return false;
    if (p.actId > 0 && p.fits) {
        m_frame.ids.partyId = p.actId;
        const int at = CmbParty->findData(p.actId);
        CmbParty->setCurrentIndex(at);
        if (at < 0)
            CmbParty->setEditText(p.name);
        m_frame.blnAddingParty = false;
        partyTaken(p, false);
        return true;
    }
    Msg::show({QString(), TradeDoc::MsgNoPartyCode, Msg::Icon::None, Msg::Ok, Msg::Ok});
    if (p.actId > 0) {
        m_frame.ids.partyId = 0;
        CmbParty->setCurrentIndex(-1);
        CmbParty->setEditText(QString());
    }
    return false;
}

bool TradeDocWindow::ValidatePartyName()
{
    const QString name = CmbParty->currentText();
    if (name.trimmed().isEmpty()) {
        TxtParty->clear();
        m_frame.ids.partyId = 0;
        m_frame.blnAddingParty = false;
        return true;
    }
    TradeDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = TradeDoc::PartyByName(m_st, name, cashParties()); }))
        return false;
    if (p.actId > 0 && p.fits) {
        if (m_frame.blnAddingParty && CmbParty->findData(p.actId) < 0)
            CmbParty->addItem(name.trimmed().toUpper(), p.actId);
        m_frame.blnAddingParty = false;
        TxtParty->setText(p.code);
        m_frame.ids.partyId = p.actId;
        partyTaken(p, true);
        partyNameChecked();
        return true;
    }
    if (DocSteps::askYesNo(TradeDoc::MsgNoPartyName)) {
        m_frame.blnAddingParty = true;
        mdlAddNew::AddParty(m_st, name, partyAddKind());
        partyNameChecked();
        return false;
    }
    m_frame.blnAddingParty = false;
    if (p.actId > 0) {
        TxtParty->clear();
        m_frame.ids.partyId = 0;
    }
    return false;
}

long long TradeDocWindow::listId(QComboBox* cbo, long long& kept,
                                 const std::function<long long(AppState&, const QString&)>& lookup,
                                 const QString& notFound)
{
    const QString name = cbo->currentText();
    if (name.isEmpty()) {
        kept = 0;
        return 0;
    }
    long long id = 0;
    if (!step(QStringLiteral("Validating "), [&] { id = lookup(m_st, name); }))
        return -1;
    kept = id;
    if (id == 0) {
        DocSteps::info(notFound, QStringLiteral("Validation Message"));
        return -1;
    }
    return id;
}

void TradeDocWindow::askDeleteLine(const std::function<void()>& remove)
{
    if (Msg::show({QString(), QStringLiteral("Are you sure to delete the product?"), Msg::Icon::Question,
                   Msg::Yes | Msg::No, Msg::No}) == Msg::Yes)
        remove();
    Fg->setFocus();
}

std::optional<TradeDoc::Item> TradeDocWindow::typedUnit()
{
    const QString text = CboUnit1->currentText();
    QList<TradeDoc::Item> units;
    for (int i = 0; i < CboUnit1->count(); ++i)
        units << TradeDoc::Item{CboUnit1->itemData(i).toLongLong(), CboUnit1->itemText(i)};
    const int at = LineEntry::FindEntry(units, text);
    if (at < 0) {
        Msg::show({LineEntry::TitleUnitNotFound, LineEntry::UnitNotFoundText(text), Msg::Icon::Information, Msg::Ok,
                   Msg::Ok});
        CboUnit1->setFocus();
        return std::nullopt;
    }
    return units[at];
}

void TradeDocWindow::addHeaderChecks()
{
    addNumberChecks();
    m_leave.add(TxtParty, [this] { return ValidatePartyCode(); });
    m_leave.add(CmbParty, [this] { return ValidatePartyName(); });
    m_leave.add(CboGdn, [this] { return ValidateGodown(); });
    m_leave.add(CboCost, [this] { return ValidateCost(); });
    m_leave.add(DTPDate, [this] {
        ValidateDate();
        return true;
    });
}

bool TradeDocWindow::ValidateGodown()
{
    const long long id = listId(CboGdn, m_frame.ids.gdnId, &TradeDoc::GodownId, TradeDoc::MsgNoGodown);
    if (id <= 0)
        return id == 0;
    return godownTaken(id);
}

bool TradeDocWindow::ValidateCost()
{
    return listId(CboCost, m_frame.ids.costId, &TradeDoc::CostId, TradeDoc::MsgNoCost) >= 0;
}

void TradeDocWindow::ValidateDate()
{
    keepDateInYear();
    dateChecked(DTPDate->date());
    dueDateFromDays();
}

// --- due days and due date

void TradeDocWindow::wireDueDate(bool typedOnly)
{
    if (typedOnly) {
        connect(TxtDueDays, &QLineEdit::textEdited, this, [this] { dueDateFromDays(); });
        connect(DTPDueDate, &DateField::userDateChanged, this, [this] {
            if (!m_busy && DTPDueDate->hasFocus())
                dueDaysFromDate();
        });
        return;
    }
    connect(TxtDueDays, &QLineEdit::textChanged, this, [this] { dueDateFromDays(); });
    connect(DTPDueDate, &DateField::dateChanged, this, [this] { dueDaysFromDate(); });
}

void TradeDocWindow::dueDateFromDays()
{
    if (m_dueBusy)
        return;
    const QScopedValueRollback<bool> due(m_dueBusy, true);
    DTPDueDate->setDate(DTPDate->date().addDays(static_cast<qint64>(LibFun01::Val(TxtDueDays->text()))));
}

void TradeDocWindow::dueDaysFromDate()
{
    if (m_dueBusy)
        return;
    const QScopedValueRollback<bool> due(m_dueBusy, true);
    TxtDueDays->setText(QString::number(DTPDate->date().daysTo(DTPDueDate->date())));
}

void TradeDocWindow::showDue(const QDate& docDate, const QString& days)
{
    TxtDueDays->setText(days);
    const QScopedValueRollback<bool> due(m_dueBusy, true);
    DTPDueDate->setDate(docDate.addDays(static_cast<qint64>(LibFun01::Val(days))));
}

void TradeDocWindow::fillList(QComboBox* cbo, const QList<TradeDoc::Item>& items)
{
    cbo->clear();
    for (const TradeDoc::Item& i : items)
        cbo->addItem(i.name, i.id);
    cbo->setCurrentIndex(-1);
}

void TradeDocWindow::showTaxCaptions(const TaxColumns& cols, const QString& rate, const QString& value, bool typeShown)
{
    Fg->model()->setHeaderData(cols.rate, Qt::Horizontal, rate);
    Fg->model()->setHeaderData(cols.value, Qt::Horizontal, value);
    Fg->setColumnHidden(cols.type, !typeShown);
    // One twip is a fifteenth of a pixel at the usual 96 dots an inch.
    if (typeShown)
        Fg->setColumnWidth(cols.type, 1000 / 15);
}
