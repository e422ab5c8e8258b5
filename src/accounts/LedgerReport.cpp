#include "accounts/LedgerReport.h"

namespace LedgerReport {

namespace {

enum Field {
    DocDate,
    DocNo,
    DocType,
    DocIND,
    Particulars,
    InnerCol,
    Narration,
    ChNo,
    ChBank,
    DrAmt,
    CrAmt,
    BalAmt,
    TrnId,
    DocId,
    MdlId,
    DocPref,
    DocNoRpt,
    PageNo
};

}  // namespace

const QStringList& Fields()
{
    static const QStringList fields{
        QStringLiteral("ActLedg.DocDate"),   QStringLiteral("ActLedg.DocNo"),       QStringLiteral("ActLedg.DocType"),
        QStringLiteral("ActLedg.DocIND"),    QStringLiteral("ActLedg.Particulars"), QStringLiteral("ActLedg.InnerCol"),
        QStringLiteral("ActLedg.Narration"), QStringLiteral("ActLedg.ChNo"),        QStringLiteral("ActLedg.ChBank"),
        QStringLiteral("ActLedg.DrAmt"),     QStringLiteral("ActLedg.CrAmt"),       QStringLiteral("ActLedg.BalAmt"),
        QStringLiteral("ActLedg.TrnId"),     QStringLiteral("ActLedg.DocId"),       QStringLiteral("ActLedg.MdlId"),
        QStringLiteral("ActLedg.DocPref"),   QStringLiteral("ActLedg.DocNoRpt"),    QStringLiteral("ActLedg.PageNo")};
    return fields;
}

Rows::Rows(QList<LedgerBook::Row> rows, bool datedOnly) : m_rows(std::move(rows)), m_datedOnly(datedOnly) { place(); }

Rows::Rows(std::shared_ptr<LedgerBook::Growing> ledger, bool datedOnly)
    : m_ledger(std::move(ledger)), m_datedOnly(datedOnly)
{
    place();
}

void Rows::place()
{
    const QList<LedgerBook::Row>& rows = all();
    if (m_datedOnly)
        for (qsizetype i = m_placed; i < rows.size(); ++i)
            if (rows.at(i).DocDate.isValid())
                m_places << i;
    m_placed = rows.size();
}

bool Rows::show(qsizetype n)
{
    for (;;) {
        const qsizetype made = m_datedOnly ? m_places.size() : all().size();
        const bool growing = m_ledger && !m_ledger->whole();
        if (made - m_shown >= n || !growing) {
            m_shown = n >= made - m_shown ? made : m_shown + n;
            return m_shown < made || growing;
        }
        m_ledger->more();
        place();
    }
}

QVariant Rows::value(qsizetype row, int field) const
{
    const LedgerBook::Row& r = all().at(m_datedOnly ? m_places.at(row) : row);
    switch (Field(field)) {
    case DocDate: return r.DocDate.isValid() ? QVariant(r.DocDate) : QVariant();
    case DocNo: return r.DocNo;
    case DocType: return r.DocType;
    case DocIND: return r.DocIND;
    case Particulars: return r.Particulars;
    case InnerCol: return r.InnerCol;
    case Narration: return r.Narration;
    case ChNo: return r.ChNo;
    case ChBank: return r.ChBank;
    case DrAmt: return r.DrAmt;
    case CrAmt: return r.CrAmt;
    case BalAmt: return r.BalAmt;
    case TrnId: return r.TrnId;
    case DocId: return r.DocId;
    case MdlId: return r.MdlId;
    case DocPref: return r.DocPref;
    case DocNoRpt: return r.DocNoRpt;
    case PageNo: return r.PageNo;
    }
    return {};
}

std::shared_ptr<const ReportDocument> Run(ReportRequest& r, QList<LedgerBook::Row> rows, bool datedOnly,
                                          qsizetype slice)
{
    auto source = std::make_shared<Rows>(std::move(rows), datedOnly);
    return r.runFed(
        Fields(), source, [source](qsizetype n) { return source->show(n); }, slice);
}

bool Run(ReportRequest& r, std::shared_ptr<LedgerBook::Growing> ledger, bool datedOnly,
         const std::function<void(const DbError&)>& failed, qsizetype slice)
{
    auto source = std::make_shared<Rows>(std::move(ledger), datedOnly);
    return r.runFedAndReport(
        Fields(), source, [source](qsizetype n) { return source->show(n); }, failed, slice);
}

}  // namespace LedgerReport
