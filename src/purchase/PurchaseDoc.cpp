#include "purchase/PurchaseDoc.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Options.h"
#include "core/SqlText.h"
#include "stock/LibPrdEnt.h"
#include "stock/LibStk01.h"
#include "stock/mdlPhrmTmp.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PurchaseDoc {

namespace {

const QString kStep = QStringLiteral("Purchase document");

long long num(const QVariant& v) { return v.isNull() ? 0 : static_cast<long long>(LibFun01::Val(v)); }

QDate dateOf(const QVariant& v) { return v.isNull() ? QDate() : v.toDate(); }

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Columns shown with the window's rate decimals, and those shown as amounts.
bool rateColumn(int col) { return col == ColRate || col == ColActualRate || col == ColDiscRate || col == ColDisc2Rate; }

bool amountColumn(int col)
{
    return col == ColMrp || col == ColAmount || col == ColDiscVal || col == ColDisc2Val ||
           (col >= ColAdd && col <= ColRetailRate && col != ColTaxType);
}

}  // namespace

QString KindCaption(int docId)
{
    switch (docId) {
    case KindPurchase: return QStringLiteral("Purchase");
    case KindGrn: return QStringLiteral("GRN");
    case KindSalesReturn: return QStringLiteral("Sales Return");
    case KindOrder: return QStringLiteral("Purchase Order");
    default: return QString();
    }
}

Settings ReadSettings(AppState& st)
{
    Settings s;
    const Options::FormOptions form = Options::ReadFormOptions(*st.gcnSet, WindowName, st.gintNewId, st.gintOldId);
    const Options::CompanyOptions co = Options::ReadCompanyOptions(*st.gcnSys, st.gintNewId);
    s.TaxPos = form.num(4);
    s.TaxOnWhat = form.num(6);
    s.DecInRate = form.num(17);
    s.AutoUpPurRate = co.res1Num(3);
    s.CompType = co.res1Num(10);
    s.AutoUpGenRate = co.res1Num(23);
    s.AutoUpPrtyRate = co.res1Num(24);
    s.PurRateSys = co.res3Num(2);
    s.strPrdColor =
        SqlText::text(st.gcnSet->value(QStringLiteral("SELECT PrdColor FROM PrdColor ORDER BY PrdColorId"), {}, kStep));
    return s;
}

QList<GridColumn> GridColumns(const AppState& st)
{
    // Caption, trailing blanks, right-aligned, entry kind.
    struct C {
        QString caption;
        int pad;
        bool right;
        int kind;
    };
    const QList<C> cols{
        {QStringLiteral("Sr."), 4, false, EntryNone},
        {QStringLiteral("Prod.Code"), 6, false, EntryText},
        {QStringLiteral("Product Name"), 67, false, EntryList},
        {QStringLiteral("HSN Code"), 8, false, EntryText},
        {st.gstrCapBatch, 3, false, EntryText},
        {QStringLiteral("MFG Date"), 7, false, EntryDate},
        {QStringLiteral("Best Before"), 0, false, EntryText},
        {st.gstrCapExpiry, 12, false, EntryText},
        {QStringLiteral("Bal. Stk."), 8, false, EntryReadOnly},
        {QStringLiteral("Qty"), 13, true, EntryNumber},
        {QStringLiteral("Free Qty"), 2, true, EntryNumber},
        {QStringLiteral("Unit"), 8, false, EntryList},
        {QStringLiteral("Rate"), 16, true, EntryNumber},
        {QStringLiteral("Actual Rate"), 7, true, EntryReadOnly},
        {QStringLiteral("MRP"), 11, true, EntryNumber},
        {QStringLiteral("Amount"), 11, true, EntryNumber},
        {QStringLiteral("Disc Rate"), 6, true, EntryNumber},
        {QStringLiteral("Disc Val"), 10, true, EntryNumber},
        {QStringLiteral("Disc Rate2"), 4, true, EntryNumber},
        {QStringLiteral("Disc Val2"), 10, true, EntryNumber},
        {QStringLiteral("Add"), 12, true, EntryNumber},
        {QStringLiteral("Tax Type"), 3, false, EntryList},
        {QStringLiteral("Tax %"), 4, true, EntryNumber},
        {QStringLiteral("Tax Val"), 10, true, EntryNumber},
        {QStringLiteral("SGST %"), 7, true, EntryNumber},
        {QStringLiteral("SGST Val"), 9, true, EntryNumber},
        {QStringLiteral("IGST %"), 6, true, EntryNumber},
        {QStringLiteral("IGST Val"), 8, true, EntryNumber},
        {QStringLiteral("CESS %"), 8, true, EntryNumber},
        {QStringLiteral("CESS Val"), 9, true, EntryNumber},
        {QStringLiteral("Total Amount"), 5, true, EntryReadOnly},
        {QStringLiteral("Stockist Rate"), 3, true, EntryNumber},
        {QStringLiteral("Retail Rate"), 4, true, EntryNumber},
        {QStringLiteral("PrdId"), 0, false, EntryReadOnly},
        {QStringLiteral("UnitId"), 0, false, EntryReadOnly},
        {QStringLiteral("PrdEntId"), 0, false, EntryReadOnly},
        {QStringLiteral("DetId"), 0, false, EntryReadOnly},
        {QStringLiteral("PrdNoCtrl"), 0, false, EntryReadOnly},
        {QStringLiteral("TaxId"), 0, false, EntryReadOnly},
        {QStringLiteral("GRN No"), 4, false, EntryReadOnly},
        {QStringLiteral("GRN Id"), 0, false, EntryReadOnly},
    };
    QList<GridColumn> out;
    for (const C& c : cols)
        out.append({c.caption + blanks(c.pad), c.right, c.kind});
    return out;
}

std::array<int, ColCount> ColumnKinds()
{
    // The kinds do not depend on the captions.
    AppState st;
    const QList<GridColumn> cols = GridColumns(st);
    std::array<int, ColCount> out{};
    for (int c = 0; c < ColCount; ++c)
        out[c] = cols[c].kind;
    return out;
}

QList<int> HiddenColumns(const Settings& s)
{
    QList<int> out{ColPrdId, ColUnitId, ColPrdEntId, ColTaxTypeCode, ColSpDetId, ColPrdNoCtrl, ColGrnId};
    if (s.TaxPos != 2)
        out << ColTaxType << ColTaxRate << ColTaxVal;
    if (s.CompType == 2)
        out << ColStockistRate;
    else if (s.CompType == 3)
        out << ColStockistRate << ColRetailRate;
    return out;
}

TaxCaptions TaxCaptionsFor(const QDate& date)
{
    if (date.isValid() && date >= QDate(2017, 7, 1))
        return {QStringLiteral("CGST %"), QStringLiteral("CGST Val"), false};
    return {QStringLiteral("Tax %"), QStringLiteral("Tax Val"), true};
}

QString CellText(const PurLine& line, int col, int decInRate)
{
    if (col < 0 || col >= ColCount)
        return QString();
    const QVariant& v = line.cell[col];
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd/MMM/yyyy"));
    const bool number = v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<int>() ||
                        v.metaType() == QMetaType::fromType<long long>();
    if (number && rateColumn(col))
        return LibFun01::FormatAmount(v.toDouble(), decInRate);
    if (number && amountColumn(col))
        return LibFun01::FormatAmount(v.toDouble());
    if (v.metaType() == QMetaType::fromType<double>())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

PurLine EmptyLine(int sr)
{
    PurLine l;
    l.cell[ColSr] = sr;
    return l;
}

const QList<Item>& FooterTaxTypes()
{
    static const QList<Item> types{{4, QStringLiteral("GST")},
                                   {1, QStringLiteral("VAT")},
                                   {2, QStringLiteral("CST")},
                                   {3, QStringLiteral("LST")},
                                   {6, QStringLiteral("VATI")}};
    return types;
}

const QList<Item>& LineTaxTypes()
{
    static const QList<Item> types{{4, QStringLiteral("GST")},
                                   {1, QStringLiteral("VATE")},
                                   {2, QStringLiteral("CST")},
                                   {3, QStringLiteral("LST")},
                                   {6, QStringLiteral("VATI")}};
    return types;
}

QString LineTaxName(const QString& code)
{
    long long id = static_cast<long long>(LibFun01::Val(code));
    if (id <= 0)
        id = 1;
    for (const Item& t : LineTaxTypes())
        if (t.id == id)
            return t.name;
    return QString();
}

double StockOn(AppState& st, long long prdId, const QDate& date, long long gdnId)
{
    LibStk01::Position p;
    p.prdId = prdId;
    p.kind = QStringLiteral("CL");
    p.frDate = date;
    p.toDate = date;
    p.newId = st.gintNewId;
    p.oldId = st.gintOldId;
    p.gdnId = static_cast<int>(gdnId);
    p.locId = st.gintLocId;
    return LibStk01::GetPos(st, *st.gcnYear, p);
}

QString BalanceStock(AppState& st, long long prdId, const QDate& date, long long gdnId)
{
    return LibFun01::FormatAmount(StockOn(st, prdId, date, gdnId)) + QLatin1Char(' ') + LibStk01::GetUnit(st, prdId, 1);
}

LoadedDoc LoadDoc(AppState& st, long long spId, int docId, int decInRate)
{
    LoadedDoc d;
    Connection& yr = *st.gcnYear;
    SqlText::Where w;
    w.add(QStringLiteral("SPId = ?"), spId);
    if (docId > 0)
        w.add(QStringLiteral("DocId = ?"), docId);
    QSqlQuery h = yr.exec(QStringLiteral("SELECT * FROM SP") + w.sql(), w.params, kStep);
    if (!h.next())
        return d;
    QSqlQuery q = yr.exec(QStringLiteral("SELECT * FROM SPDet WHERE SPId = ? ORDER BY SrNo, SPDetId"), {spId}, kStep);
    QList<QSqlRecord> rows;
    while (q.next())
        rows.append(q.record());
    if (rows.isEmpty())
        return d;

    const QSqlRecord r = h.record();
    auto v = [&r](const char* name) { return r.value(QLatin1String(name)); };
    auto t = [&r](const char* name) { return SqlText::text(r.value(QLatin1String(name))); };
    auto n = [&r](const char* name) { return LibFun01::Val(r.value(QLatin1String(name))); };
    d.found = true;
    d.spId = num(v("SPId"));
    d.docId = static_cast<int>(num(v("DocId")));
    d.docPref = t("DocPref");
    d.docNo = num(v("DocNo"));
    d.docDate = dateOf(v("DocDate"));
    d.dueDays = t("DueDays");
    const long long act1Id = num(v("Act1Id"));
    const long long cntId = num(v("CNTId"));
    d.partyId = cntId != 0 ? cntId : act1Id;
    const TradeDoc::Party party = TradeDoc::PartyById(st, d.partyId);
    d.partyCode = party.code;
    d.partyName = party.name;
    d.cash = act1Id == 1 && num(v("Grp1Id")) == 2;
    d.dcgrn = num(v("DCGRN"));
    d.dcNo = t("DcNo");
    d.dcDate = dateOf(v("DcDate"));
    d.poNo = t("PONo");
    d.poDate = dateOf(v("PODate"));
    d.billNo = t("BillNo");
    d.billDate = dateOf(v("BillDate"));
    d.discRate = n("DiscRate");
    d.discVal = n("DiscVal");
    d.sTaxType = static_cast<int>(n("STaxType"));
    d.sTaxRate = n("STaxRate");
    d.sTaxVal = n("STaxVal");
    d.addOthRate = n("AddOthRate");
    d.addOthVal = n("AddOthVal");
    d.lessOthRate = n("LessOthRate");
    d.lessOthVal = n("LessOthVal");
    d.totRate = n("TOTRate");
    d.totVal = n("TOTVal");
    d.roundUp = n("RoundUp");
    // The header's godown; a document without one takes its first line's.
    d.gdnId = num(v("GdnId"));
    if (d.gdnId <= 0)
        d.gdnId = num(rows.first().value(QStringLiteral("PGdnId")));
    d.costId = num(v("CostId"));
    d.docRmk = t("DocRmk");
    d.dontUpdateStock = t("UpStk") == QLatin1String("2");
    d.transferText = SalesDoc::TransferText(static_cast<int>(num(v("MOut"))), dateOf(v("MDT")));
    d.linkId = num(v("LinkId"));
    d.links = TradeDoc::LinksOf(st, d.spId);
    if (d.docId != KindPurchase && d.docId != KindSalesReturn) {
        d.links.vchLinkId = 0;
        d.links.file1Id = 0;
    }

    // Products and units of the lines, one query each.
    QSet<long long> prdIds, unitIds;
    for (const QSqlRecord& l : rows) {
        prdIds.insert(num(l.value(QStringLiteral("PrdId"))));
        unitIds.insert(num(l.value(QStringLiteral("UnitId"))));
    }
    struct Product {
        QString code, name, hsn, noCtrl;
    };
    QHash<long long, Product> products;
    {
        SqlText::Where pw;
        pw.addIn(QStringLiteral("PrdId"), QList<long long>(prdIds.begin(), prdIds.end()));
        QSqlQuery pq = st.gcnMst->exec(
            QStringLiteral("SELECT PrdId, PrdCode, PrdName, PrdIdMark, PrdNoCtrl FROM PrdMst") + pw.sql(), pw.params,
            kStep);
        while (pq.next())
            products.insert(pq.value(0).toLongLong(), {SqlText::text(pq.value(1)), SqlText::text(pq.value(2)),
                                                       SqlText::text(pq.value(3)), SqlText::text(pq.value(4))});
    }
    QHash<long long, QString> units;
    {
        SqlText::Where uw;
        uw.addIn(QStringLiteral("UnitId"), QList<long long>(unitIds.begin(), unitIds.end()));
        QSqlQuery uq =
            st.gcnMst->exec(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst") + uw.sql(), uw.params, kStep);
        while (uq.next())
            units.insert(uq.value(0).toLongLong(), SqlText::text(uq.value(1)));
    }

    int sr = 0;
    for (const QSqlRecord& l : rows) {
        auto lv = [&l](const char* name) { return l.value(QLatin1String(name)); };
        auto ln = [&l](const char* name) { return LibFun01::Val(l.value(QLatin1String(name))); };
        auto lt = [&l](const char* name) { return SqlText::text(l.value(QLatin1String(name))); };
        PurLine line;
        auto& c = line.cell;
        const long long prdId = num(lv("PrdId"));
        const long long detId = num(lv("SPDetId"));
        const long long unitId = num(lv("UnitId"));
        const long long lineGdn = num(lv("PGdnId"));
        const Product p = products.value(prdId);
        ++sr;
        c[ColSr] = lv("SrNo").isNull() ? QVariant(sr) : QVariant(static_cast<int>(num(lv("SrNo"))));
        c[ColCode] = p.code;
        c[ColName] = p.name;
        c[ColHsn] = p.hsn;
        c[ColBatch] = lt("RgEntNo");
        if (const QDate mfg = dateOf(lv("DateMfg")); mfg.isValid())
            c[ColMfgDate] = mfg;
        c[ColBestBefore] = ln("BestBefore");
        const QDate expiry = LibPrdEnt::ExpiryDate(lt("RgPgNo"));
        c[ColExpiry] = expiry.isValid() ? QVariant(expiry) : QVariant(lt("RgPgNo"));
        c[ColStock] = BalanceStock(st, prdId, d.docDate, lineGdn);
        c[ColQty] = ln("Qty");
        c[ColFreeQty] = ln("Qty1");
        c[ColUnit] = units.value(unitId);
        const double rate = ln("Rate");
        const double qty = ln("Qty");
        const double entered = ln("Qty4");
        c[ColRate] = LibFun01::RoundAmount(entered != 0 ? entered : rate, decInRate > 0 ? decInRate : 2);
        c[ColActualRate] = LibFun01::RoundAmount(rate, decInRate > 0 ? decInRate : 2);
        c[ColMrp] = LibFun01::RoundAmount(ln("MRPRate"));
        const double amount = LibFun01::RoundAmount(rate * qty);
        c[ColAmount] = amount;
        const double discRate = LibFun01::RoundAmount(ln("Disc1Rate"), decInRate > 0 ? decInRate : 2);
        c[ColDiscRate] = discRate;
        const double discVal = LibFun01::RoundAmount(discRate * amount / 100);
        c[ColDiscVal] = discVal;
        const double disc2Rate = LibFun01::RoundAmount(ln("Disc3Rate"), decInRate > 0 ? decInRate : 2);
        c[ColDisc2Rate] = disc2Rate;
        const double disc2Val = LibFun01::RoundAmount(disc2Rate * (amount - discVal) / 100);
        c[ColDisc2Val] = disc2Val;
        c[ColAdd] = LibFun01::RoundAmount(ln("ExVal"));
        const QString taxCode = lt("PrdExt5").left(1);
        c[ColTaxType] = LineTaxName(taxCode);
        c[ColTaxRate] = LibFun01::RoundAmount(ln("ExRate"));
        c[ColTaxVal] = LibFun01::RoundAmount(ln("ExPUnit"));
        c[ColSgstRate] = LibFun01::RoundAmount(ln("SGSTRate"));
        c[ColSgstVal] = LibFun01::RoundAmount(ln("SGSTVal"));
        c[ColIgstRate] = LibFun01::RoundAmount(ln("IGSTRate"));
        c[ColIgstVal] = LibFun01::RoundAmount(ln("IGSTVal"));
        c[ColCessRate] = LibFun01::RoundAmount(ln("CESSRate"));
        c[ColCessVal] = LibFun01::RoundAmount(ln("CESSVal"));
        c[ColTotAmount] = LibFun01::RoundAmount(rate * qty + ln("ExPUnit") - (ln("Disc1Val") + disc2Val) +
                                                ln("SGSTVal") + ln("IGSTVal") + ln("CESSVal"));
        c[ColStockistRate] = LibFun01::RoundAmount(ln("Disc2Rate"));
        c[ColRetailRate] = LibFun01::RoundAmount(ln("Disc2Val"));
        c[ColPrdId] = prdId;
        c[ColUnitId] = unitId;
        long long prdEntId = num(yr.value(
            QStringLiteral("SELECT PrdEntId FROM PrdEntDet WHERE SPId = ? AND SPDetId = ? ORDER BY PrdEntDetId"),
            {d.spId, detId}, kStep));
        if (prdEntId <= 0)
            prdEntId = LibPrdEnt::GetPrdEntId(prdId, st.gintNewId, lt("RgEntNo"), lt("RgPgNo"), yr);
        c[ColPrdEntId] = prdEntId;
        c[ColTaxTypeCode] = taxCode;
        c[ColSpDetId] = detId;
        c[ColPrdNoCtrl] = p.noCtrl;
        c[ColGrnNo] = lt("LnkDocNo").trimmed();
        if (!lv("LnkTrnId").isNull())
            c[ColGrnId] = num(lv("LnkTrnId"));
        if (num(lv("LnkTrnId")) > 0)
            d.grnLines = true;
        // A line kept in another godown must not leave its batch negative
        // there; the test shows its own box.
        if (lineGdn != d.gdnId &&
            !mdlPhrmTmp::AllowEditDel(st, yr, st.gintNewId, st.gintOldId, d.docDate, static_cast<int>(lineGdn),
                                      st.gintLocId, static_cast<int>(unitId), prdId, prdEntId, QString::number(d.spId),
                                      d.docId, 0))
            d.oneGdn = false;
        d.lines.append(line);
    }
    return d;
}

}  // namespace PurchaseDoc
