/*
 * Joins the shared document window to the sales data: series, next number and find pass the
 * window's docKind and prefix to SalesDoc. A party may be typed as code or name; both checks keep
 * the id found in m_frame.ids.partyId, fill the other box and call partyTaken, answering false
 * when the entry is refused.
 */
#include "sales/ui/TradeDocWindow.h"

#include "masters/ui/frmSrchPhrmDoc.h"
#include "masters/ui/mdlAddNew.h"
#include "sales/SalesDoc.h"

#include <QComboBox>
#include <QLineEdit>

TradeDocWindow::TradeDocWindow(AppState& st, DocFrame::State& frame, Texts texts, QWidget* parent)
    : DocWindow(st, frame, std::move(texts), parent)
{
    // The dialog hands its choice back through the app state, so exec's own result is not looked
    // at.
    searchDoc = [this] {
        frmSrchPhrmDoc dlg(m_st, this);
        dlg.exec();
        return m_st.glngSrchDocId;
    };
}

QList<DocFrame::SeriesRow> TradeDocWindow::readSeries(const QString& prefix)
{
    QList<DocFrame::SeriesRow> rows;
    for (const SalesDoc::SeriesRow& r : SalesDoc::Series(m_st, docKind(), prefix))
        rows.append({r.spId, r.docNo});
    return rows;
}

long long TradeDocWindow::readNextNo(const QString& prefix) { return SalesDoc::NextDocNo(m_st, docKind(), prefix); }

long long TradeDocWindow::readFind(const QString& prefix, long long no)
{
    return SalesDoc::FindDoc(m_st, docKind(), prefix, no);
}

DocFrame::Number TradeDocWindow::readNumber(long long id)
{
    const SalesDoc::DocNumber n = SalesDoc::NumberOf(m_st, id);
    return {n.found, n.prefix, n.docNo};
}

bool TradeDocWindow::ValidatePartyCode()
{
    const QString code = TxtParty->text();
    // An empty code leaves the party as it is, while an empty name clears it in ValidatePartyName.
    if (code.trimmed().isEmpty())
        return true;
    SalesDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = SalesDoc::PartyByCode(m_st, code, cashParties()); }))
        return false;
    if (p.actId > 0 && p.fits) {
        m_frame.ids.partyId = p.actId;
        const int at = CmbParty->findData(p.actId);
        CmbParty->setCurrentIndex(at);
        // Index -1 also empties the edit text, so the name of a party not in the list has to be
        // set after it.
        if (at < 0)
            CmbParty->setEditText(p.name);
        m_frame.blnAddingParty = false;
        partyTaken(p, false);
        return true;
    }
    Msg::show({QString(), SalesDoc::MsgNoPartyCode, Msg::Icon::None, Msg::Ok, Msg::Ok});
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
    SalesDoc::Party p;
    if (!step(QStringLiteral("Validating "), [&] { p = SalesDoc::PartyByName(m_st, name, cashParties()); }))
        return false;
    if (p.actId > 0 && p.fits) {
        // A party just added may not be listed yet; it goes in with its id as data, so findData
        // finds it from then on.
        if (m_frame.blnAddingParty && CmbParty->findData(p.actId) < 0)
            CmbParty->addItem(name.trimmed().toUpper(), p.actId);
        m_frame.blnAddingParty = false;
        TxtParty->setText(p.code);
        m_frame.ids.partyId = p.actId;
        partyTaken(p, true);
        partyNameChecked();
        return true;
    }
    if (DocSteps::askYesNo(SalesDoc::MsgNoPartyName)) {
        m_frame.blnAddingParty = true;
        mdlAddNew::AddParty(m_st, name, partyAddKind());
        partyNameChecked();
        // False even after adding: blnAddingParty stays set for the next check of the name.
        return false;
    }
    m_frame.blnAddingParty = false;
    if (p.actId > 0) {
        TxtParty->clear();
        m_frame.ids.partyId = 0;
    }
    return false;
}

// Answers 0 for an empty box and -1 when the look-up fails or finds nothing. An id of 42 sets kept
// to 42 and is returned; an id of 0 sets kept to 0 but returns -1; a failed step leaves kept
// alone.
long long TradeDocWindow::listId(QComboBox* cbo, long long& kept, long long (*lookup)(AppState&, const QString&),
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
