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

Rows::Rows(QList<LedgerBook::Row> rows, bool datedOnly) : m_rows(std::move(rows)), m_datedOnly(datedOnly)
{
    if (m_datedOnly)
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).DocDate.isValid())
                m_places << i;
}

bool Rows::show(qsizetype n)
{
    const qsizetype all = m_datedOnly ? m_places.size() : m_rows.size();
    m_shown = n >= all - m_shown ? all : m_shown + n;
    return m_shown < all;
}

QVariant Rows::value(qsizetype row, int field) const
{
    const LedgerBook::Row& r = m_rows.at(m_datedOnly ? m_places.at(row) : row);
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

}  // namespace LedgerReport
