/*
 * Writes the inventory masters of the Tally file: units, stock groups with their items, and
 * voucher types. ReadNames has to run first, since Units and StockGroups look up the exported
 * names by id in its result. StockGroups reads groups, rates and products into memory, then writes
 * each group followed by its items. The group and item blocks share the GST details, the name list
 * and two lists of tags, so a change to one of these alters both. The block writers put names into
 * the markup as they get them, so callers must pass text that is ready for XML.
 */
#include "exchange/TallyInventory.h"

#include <QHash>

namespace TallyInventory {

namespace {

// The 'g' format drops trailing zeros, and 15 significant digits hide the binary rounding of a
// double: 2.5 gives "2.5", 9 gives "9", and 0.1 + 0.2 gives "0.3".
QString rate(double v) { return QString::number(v, 'g', 15); }

// A null r leaves the GSTRATE line out altogether, which is not the same as a rate of 0: that one
// is written as a GSTRATE of 0.
void rateList(TallyXml& x, const QString& head, const QString& valuation, const double* r)
{
    x.line(10, QStringLiteral("<RATEDETAILS.LIST>"));
    x.line(12, QStringLiteral("<GSTRATEDUTYHEAD>%1</GSTRATEDUTYHEAD>").arg(head));
    x.line(12, QStringLiteral("<GSTRATEVALUATIONTYPE>%1</GSTRATEVALUATIONTYPE>").arg(valuation));
    if (r)
        x.line(12, QStringLiteral("<GSTRATE>%1</GSTRATE>").arg(rate(*r)));
    x.line(10, QStringLiteral("</RATEDETAILS.LIST>"));
}

// The name list of the inventory blocks: NAME indented by nameIndent, the
// language id after the list.
void nameList(TallyXml& x, const QString& name, int nameIndent)
{
    x.line(6, QStringLiteral("<LANGUAGENAME.LIST>"));
    x.line(8, QStringLiteral("<NAME.LIST TYPE=\"String\">"));
    // name is the complete NAME element, not the bare name. The caller builds it, which lets the
    // stock items use a slightly different form from the groups and voucher types.
    x.line(nameIndent, name);
    x.line(8, QStringLiteral("</NAME.LIST>"));
    x.line(8, QStringLiteral("<LANGUAGEID>1033</LANGUAGEID>"));
    x.line(6, QStringLiteral("</LANGUAGENAME.LIST>"));
}

// Tags that get the value No in both the group and the item block. Each block joins them to its
// own tags at a set place, so the order here is the order in the file.
const QStringList kInventoryNo{QStringLiteral("IGNOREPHYSICALDIFFERENCE"),
                               QStringLiteral("IGNORENEGATIVESTOCK"),
                               QStringLiteral("TREATSALESASMANUFACTURED"),
                               QStringLiteral("TREATPURCHASESASCONSUMED"),
                               QStringLiteral("TREATREJECTSASSCRAP"),
                               QStringLiteral("HASMFGDATE"),
                               QStringLiteral("ALLOWUSEOFEXPIREDITEMS"),
                               QStringLiteral("IGNOREBATCHES"),
                               QStringLiteral("IGNOREGODOWNS")};

// Lists left empty in both blocks, written directly before the GST details.
const QStringList kTaxLists{QStringLiteral("SERVICETAXDETAILS.LIST"), QStringLiteral("VATDETAILS.LIST"),
                            QStringLiteral("SALESTAXCESSDETAILS.LIST")};

// The latest rate definition of each id of one definition type, the
// company's rows only; a Null rate counts 0.
QHash<long long, Rates> latestRates(AppState& st, const QString& defType, const QString& masterJoin)
{
    // masterJoin must join the master table under the alias m, and that table needs a NewId
    // column, because the WHERE clause tests m.NewId. It is pasted into the SQL as it stands, so
    // it should stay fixed text; the company and the definition type are bound as parameters, in
    // that order.
    QHash<long long, Rates> out;
    QSqlQuery q = st.gcnMst->exec(
        QStringLiteral("SELECT r.PrdId, r.TaxRate, r.SGSTRate, r.IGSTRate FROM PrtyWRate r %1 "
                       "WHERE m.NewId = ? AND r.DefType = ? ORDER BY r.PrdId, r.RateDate DESC, r.PrtyWRateId DESC")
            .arg(masterJoin),
        {st.gintNewId, defType}, QStringLiteral("Export_Write_Product"));
    while (q.next()) {
        const long long id = q.value(0).toLongLong();
        // The rows of an id come newest first, so the first one is kept and the older ones are
        // skipped. If product 5 has rates of 1 January and 1 July, the July row comes first and
        // wins; on equal dates the higher PrtyWRateId wins. The three rates are filled in by
        // position, so the order of the columns has to match the fields of Rates.
        if (!out.contains(id))
            out.insert(id, {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
    }
    return out;
}

}  // namespace

// u is placed in an attribute and in element text, so it must already be escaped for both.
void UnitBlock(TallyXml& x, const QString& u)
{
    x.line(6, QStringLiteral("<UNIT NAME=\"%1\" RESERVEDNAME=\"\">").arg(u));
    x.line(6, QStringLiteral("<NAME>%1</NAME>").arg(u));
    // The list ends with the closing tag of the UNIT opened above, so new tags go before it.
    for (const char* l :
         {"<GUID></GUID>", "<GSTREPUOM></GSTREPUOM>", "<ISUPDATINGTARGETID>No</ISUPDATINGTARGETID>",
          "<ASORIGINAL>No</ASORIGINAL>", "<ISGSTEXCLUDED>No</ISGSTEXCLUDED>", "<ISSIMPLEUNIT>Yes</ISSIMPLEUNIT>",
          "<ALTERID>326</ALTERID>", "<DECIMALPLACES>3</DECIMALPLACES>", "</UNIT>"})
        x.line(6, QString::fromLatin1(l));
}

// Writes one set of rates under a single state entry. The date of the rate definition is not
// passed in: each set is marked as applicable from 20170701, whatever RateDate its row had.
void GstDetails(TallyXml& x, const Rates& r)
{
    x.line(6, QStringLiteral("<GSTDETAILS.LIST>"));
    x.line(8, QStringLiteral("<APPLICABLEFROM>20170701</APPLICABLEFROM>"));
    x.line(8, QStringLiteral("<HSNMASTERNAME />"));
    x.line(8, QStringLiteral("<TAXABILITY>Taxable</TAXABILITY>"));
    x.values(8,
             {QStringLiteral("ISREVERSECHARGEAPPLICABLE"), QStringLiteral("ISNONGSTGOODS"),
              QStringLiteral("GSTINELIGIBLEITC"), QStringLiteral("INCLUDEEXPFORSLABCALC")},
             QStringLiteral("No"));
    x.line(8, QStringLiteral("<STATEWISEDETAILS.LIST>"));
    // The character reference is written out ready made. Passing this text through an XML escape
    // would turn its ampersand into &amp; and change the value.
    x.line(10, QStringLiteral("<STATENAME>&#4; Any</STATENAME>"));
    const QString value = QStringLiteral("Based on Value");
    rateList(x, QStringLiteral("Central Tax"), value, &r.central);
    rateList(x, QStringLiteral("State Tax"), value, &r.state);
    rateList(x, QStringLiteral("Integrated Tax"), value, &r.integrated);
    // The cess heads are named without a rate, hence the null pointer; the second one differs in
    // being valued by quantity.
    rateList(x, QStringLiteral("Cess"), value, nullptr);
    rateList(x, QStringLiteral("Cess on Qty"), QStringLiteral("Based on Quantity"), nullptr);
    x.line(10, QStringLiteral("<GSTSLABRATES.LIST />"));
    x.line(8, QStringLiteral("</STATEWISEDETAILS.LIST>"));
    x.line(8, QStringLiteral("<TEMPGSTDETAILSLABRATES.LIST />"));
    x.line(6, QStringLiteral("</GSTDETAILS.LIST>"));
}

// g is used for the NAME attribute and again in the name list, and the items written after it
// repeat it as their PARENT.
void StockGroupBlock(TallyXml& x, const QString& g, const Rates& r)
{
    x.line(6, QStringLiteral("<STOCKGROUP NAME=\"%1\" RESERVEDNAME=\"\">").arg(g));
    x.line(8, QStringLiteral("<GUID></GUID>"));
    // PARENT stays empty, so no group is placed under another. The base unit is the fixed text Kg
    // here, while each item states its own unit.
    for (const char* l :
         {"<PARENT />", "<COSTINGMETHOD>Avg. Cost</COSTINGMETHOD>", "<VALUATIONMETHOD>Avg. Price</VALUATIONMETHOD>",
          "<BASEUNITS>Kg</BASEUNITS>", "<ADDITIONALUNITS />", "<ISBATCHWISEON>No</ISBATCHWISEON>",
          "<ISPERISHABLEON>No</ISPERISHABLEON>", "<ISADDABLE>Yes</ISADDABLE>"})
        x.line(6, QString::fromLatin1(l));
    // Two tags of the group's own come first, then the nine shared ones, all with the value No.
    x.values(6, QStringList{QStringLiteral("ISUPDATINGTARGETID"), QStringLiteral("ASORIGINAL")} + kInventoryNo,
             QStringLiteral("No"));
    x.empties(6, kTaxLists);
    GstDetails(x, r);
    nameList(x, QStringLiteral("<NAME>%1</NAME>").arg(g), 8);
    x.empties(6, {QStringLiteral("SCHVIDETAILS.LIST"), QStringLiteral("EXCISETARIFFDETAILS.LIST"),
                  QStringLiteral("TCSCATEGORYDETAILS.LIST"), QStringLiteral("TDSCATEGORYDETAILS.LIST"),
                  QStringLiteral("GSTCLASSFNIGSTRATES.LIST"), QStringLiteral("EXTARIFFDUTYHEADDETAILS.LIST"),
                  QStringLiteral("TEMPGSTITEMSLABRATES.LIST")});
    x.line(6, QStringLiteral("</STOCKGROUP>"));
}

// group must be the very string given to StockGroupBlock, and b a name written by UnitBlock;
// otherwise the item refers to a master that the file does not hold.
void StockItemBlock(TallyXml& x, const QString& item, const QString& group, const QString& b, const Rates& r)
{
    x.line(6, QStringLiteral("<STOCKITEM NAME=\"%1\" RESERVEDNAME=\"\">").arg(item));
    x.line(6, QStringLiteral("<OLDAUDITENTRYIDS.LIST TYPE=\"Number\">"));
    x.line(8, QStringLiteral("<OLDAUDITENTRYIDS>-1</OLDAUDITENTRYIDS>"));
    x.line(6, QStringLiteral("</OLDAUDITENTRYIDS.LIST>"));
    x.line(6, QStringLiteral("<GUID></GUID>"));
    x.line(6, QStringLiteral("<PARENT>%1</PARENT>").arg(group));
    for (const char* l :
         {"<CATEGORY />", "<GSTAPPLICABLE>&#4; Applicable</GSTAPPLICABLE>", "<TAXCLASSIFICATIONNAME />",
          "<GSTTYPEOFSUPPLY>Goods</GSTTYPEOFSUPPLY>", "<EXCISEAPPLICABILITY>&#4; Applicable</EXCISEAPPLICABILITY>",
          "<SALESTAXCESSAPPLICABLE />", "<VATAPPLICABLE>&#4; Applicable</VATAPPLICABLE>",
          "<COSTINGMETHOD>Avg. Cost</COSTINGMETHOD>", "<VALUATIONMETHOD>Avg. Price</VALUATIONMETHOD>"})
        x.line(6, QString::fromLatin1(l));
    x.line(6, QStringLiteral("<BASEUNITS>%1</BASEUNITS>").arg(b));
    x.line(6, QStringLiteral("<ADDITIONALUNITS />"));
    x.line(6, QStringLiteral("<EXCISEITEMCLASSIFICATION />"));
    // The unit is named a second time for VAT, from the same b, so the two cannot differ.
    x.line(6, QStringLiteral("<VATBASEUNIT>%1</VATBASEUNIT>").arg(b));
    // The shared tags go in the middle: 8 of the item's own, the 9 shared ones, then 11 more, 28
    // in all with the value No. Joining them in this order keeps the sequence of the tags in the
    // file.
    x.values(6,
             QStringList{QStringLiteral("ISCOSTCENTRESON"), QStringLiteral("ISBATCHWISEON"),
                         QStringLiteral("ISPERISHABLEON"), QStringLiteral("ISENTRYTAXAPPLICABLE"),
                         QStringLiteral("ISCOSTTRACKINGON"), QStringLiteral("ISUPDATINGTARGETID"),
                         QStringLiteral("ASORIGINAL"), QStringLiteral("ISRATEINCLUSIVEVAT")} +
                 kInventoryNo +
                 QStringList{QStringLiteral("CALCONMRP"), QStringLiteral("EXCLUDEJRNLFORVALUATION"),
                             QStringLiteral("ISMRPINCLOFTAX"), QStringLiteral("ISADDLTAXEXEMPT"),
                             QStringLiteral("ISSUPPLEMENTRYDUTYON"), QStringLiteral("REORDERASHIGHER"),
                             QStringLiteral("MINORDERASHIGHER"), QStringLiteral("ISEXCISECALCULATEONMRP"),
                             QStringLiteral("INCLUSIVETAX"), QStringLiteral("GSTCALCSLABONMRP"),
                             QStringLiteral("MODIFYMRPRATE")},
             QStringLiteral("No"));
    // These need numbers instead of No, so they cannot join the list above.
    for (const char* l : {"<DENOMINATOR>1</DENOMINATOR>", "<RATEOFVAT>0</RATEOFVAT>", "<VATBASENO>1</VATBASENO>",
                          "<VATTRAILNO>1</VATTRAILNO>", "<VATACTUALRATIO>1</VATACTUALRATIO>"})
        x.line(6, QString::fromLatin1(l));
    x.empties(6, kTaxLists);
    GstDetails(x, r);
    // Unlike in the NAME attribute, the name has a trailing space here, and the line is indented
    // by 10 where the groups and voucher types use 8.
    nameList(x, QStringLiteral("<NAME>%1 </NAME>").arg(item), 10);
    x.empties(6, {QStringLiteral("SCHVIDETAILS.LIST"),
                  QStringLiteral("EXCISETARIFFDETAILS.LIST"),
                  QStringLiteral("TCSCATEGORYDETAILS.LIST"),
                  QStringLiteral("TDSCATEGORYDETAILS.LIST"),
                  QStringLiteral("EXCLUDEDTAXATIONS.LIST"),
                  QStringLiteral("OLDAUDITENTRIES.LIST"),
                  QStringLiteral("ACCOUNTAUDITENTRIES.LIST"),
                  QStringLiteral("AUDITENTRIES.LIST"),
                  QStringLiteral("MRPDETAILS.LIST"),
                  QStringLiteral("VATCLASSIFICATIONDETAILS.LIST"),
                  QStringLiteral("COMPONENTLIST.LIST"),
                  QStringLiteral("ADDITIONALLEDGERS.LIST"),
                  QStringLiteral("SALESLIST.LIST"),
                  QStringLiteral("PURCHASELIST.LIST"),
                  QStringLiteral("FULLPRICELIST.LIST"),
                  QStringLiteral("BATCHALLOCATIONS.LIST"),
                  QStringLiteral("TRADEREXCISEDUTIES.LIST"),
                  QStringLiteral("STANDARDCOSTLIST.LIST"),
                  QStringLiteral("STANDARDPRICELIST.LIST"),
                  QStringLiteral("EXCISEITEMGODOWN.LIST"),
                  QStringLiteral("MULTICOMPONENTLIST.LIST"),
                  QStringLiteral("LBTDETAILS.LIST"),
                  QStringLiteral("PRICELEVELLIST.LIST"),
                  QStringLiteral("GSTCLASSFNIGSTRATES.LIST"),
                  QStringLiteral("EXTARIFFDUTYHEADDETAILS.LIST"),
                  QStringLiteral("TEMPGSTITEMSLABRATES.LIST")});
    x.line(6, QStringLiteral("</STOCKITEM>"));
}

// Writes four voucher types into one message: Sales and Purchase, which carry a reserved name, and
// SALES BILL and PURCHASE BILL, which have an empty one and name the first two as their parents.
void VoucherTypes(TallyXml& x)
{
    struct Type {
        QString name, reserved, parent, mailing;
        // contras adds the run of empty contra tags and the narration line; positive becomes the
        // ISDEEMEDPOSITIVE flag.
        bool contras, positive;
        int sort, alter;
    };
    // Each parent stands before the type that names it: Sales before SALES BILL, Purchase before
    // PURCHASE BILL. The parent column must match a name in this table exactly.
    const Type types[] = {
        {QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Sales"), QStringLiteral("Sale"), false, true,
         70, 39},
        {QStringLiteral("SALES BILL"), QString(), QStringLiteral("Sales"), QStringLiteral("Sale"), true, true, 70, 335},
        {QStringLiteral("Purchase"), QStringLiteral("Purchase"), QStringLiteral("Purchase"), QStringLiteral("Purc"),
         false, false, 80, 40},
        {QStringLiteral("PURCHASE BILL"), QString(), QStringLiteral("Purchase"), QStringLiteral("Purc"), false, false,
         80, 338},
    };
    x.openMessage();
    for (const Type& t : types) {
        x.line(6, QStringLiteral("<VOUCHERTYPE NAME=\"%1\" RESERVEDNAME=\"%2\">").arg(t.name, t.reserved));
        x.line(6, QStringLiteral("<GUID></GUID>"));
        x.line(6, QStringLiteral("<PARENT>%1</PARENT>").arg(t.parent));
        x.line(6, QStringLiteral("<MAILINGNAME>%1</MAILINGNAME>").arg(t.mailing));
        x.line(6, QStringLiteral("<TAXUNITNAME>&#4; Primary</TAXUNITNAME>"));
        x.line(6, QStringLiteral("<NUMBERINGMETHOD>Automatic</NUMBERINGMETHOD>"));
        x.line(6, QStringLiteral("<EXCISEUNITNAME>&#4; Primary</EXCISEUNITNAME>"));
        // True only for SALES BILL; the other three go straight on to the flags.
        if (t.contras) {
            x.empties(6,
                      {QStringLiteral("CONTRACONTRA"), QStringLiteral("PAYMENTCONTRA"), QStringLiteral("RECEIPTCONTRA"),
                       QStringLiteral("JOURNALCONTRA"), QStringLiteral("CNOTECONTRA"), QStringLiteral("DNOTECONTRA"),
                       QStringLiteral("SALESCONTRA"), QStringLiteral("PURCHASECONTRA"), QStringLiteral("CREDITCSTCTR"),
                       QStringLiteral("DEBITCSTCTR"), QStringLiteral("PREVIOUSPURCHASE"),
                       QStringLiteral("PREVIOUSSALES"), QStringLiteral("PREVIOUSGODOWN")});
            x.line(6, QStringLiteral("<PREVNARRATION>THIS IS NARRATION</PREVNARRATION>"));
        }
        x.flag(6, QStringLiteral("ISUPDATINGTARGETID"), false);
        x.flag(6, QStringLiteral("ASORIGINAL"), false);
        // Yes for the two sales types and No for the two purchase types.
        x.flag(6, QStringLiteral("ISDEEMEDPOSITIVE"), t.positive);
        x.values(6,
                 {QStringLiteral("AFFECTSSTOCK"), QStringLiteral("PREVENTDUPLICATES"), QStringLiteral("PREFILLZERO"),
                  QStringLiteral("PRINTAFTERSAVE"), QStringLiteral("FORMALRECEIPT"), QStringLiteral("ISOPTIONAL"),
                  QStringLiteral("ASMFGJRNL"), QStringLiteral("EFFECTIVEDATE")},
                 QStringLiteral("No"));
        // This flag is Yes while its neighbours are No, so the run of No values is split in two
        // around it to keep its place.
        x.flag(6, QStringLiteral("COMMONNARRATION"), true);
        x.values(6,
                 {QStringLiteral("MULTINARRATION"), QStringLiteral("ISTAXINVOICE"), QStringLiteral("USEFORPOSINVOICE"),
                  QStringLiteral("USEFOREXCISETRADERINVOICE"), QStringLiteral("USEFOREXCISE"),
                  QStringLiteral("USEFORJOBWORK"), QStringLiteral("ISFORJOBWORKIN"), QStringLiteral("ALLOWCONSUMPTION"),
                  QStringLiteral("USEFOREXCISEGOODS"), QStringLiteral("USEFOREXCISESUPPLEMENTARY"),
                  QStringLiteral("ISDEFAULTALLOCENABLED")},
                 QStringLiteral("No"));
        x.line(6, QStringLiteral("<SORTPOSITION>%1</SORTPOSITION>").arg(t.sort));
        x.line(6, QStringLiteral("<ALTERID>%1</ALTERID>").arg(t.alter));
        x.line(6, QStringLiteral("<BEGINNINGNUMBER>1</BEGINNINGNUMBER>"));
        nameList(x, QStringLiteral("<NAME>%1</NAME>").arg(t.name), 8);
        x.empties(6, {QStringLiteral("AUDITDETAILS.LIST"), QStringLiteral("EXCISETARIFFDETAILS.LIST"),
                      QStringLiteral("PREFIXLIST.LIST"), QStringLiteral("SUFFIXLIST.LIST")});
        // The numbering is the same for all four types: it begins at 1 and restarts yearly,
        // counted from the fixed date 20170401 and not from the open year.
        x.line(6, QStringLiteral("<RESTARTFROMLIST.LIST>"));
        x.line(8, QStringLiteral("<DATE>20170401</DATE>"));
        x.line(8, QStringLiteral("<RESTARTFROM>Yearly</RESTARTFROM>"));
        x.line(8, QStringLiteral("<PERIODBEGINNIGNUM>1</PERIODBEGINNIGNUM>"));
        x.line(8, QStringLiteral("<LASTNUMBERLIST.LIST />"));
        x.line(6, QStringLiteral("</RESTARTFROMLIST.LIST>"));
        x.line(6, QStringLiteral("<VOUCHERCLASSLIST.LIST />"));
        x.line(6, QStringLiteral("<PRODUCTCODEDETAILS.LIST />"));
        x.line(6, QStringLiteral("</VOUCHERTYPE>"));
    }
    x.closeMessage();
}

// Settles the exported name of each product and unit once, keyed by id. The writers must take
// names from here and not from the tables, or a name that was changed to keep it distinct would
// differ between a master and its use.
Names ReadNames(AppState& st)
{
    // Reads the id from the first column and the name from the second, so each query given to it
    // must select them in that order.
    const auto rows = [&](const QString& sql, const QVariantList& params) {
        QList<std::pair<long long, QString>> out;
        QSqlQuery q = st.gcnMst->exec(sql, params, QStringLiteral("Export_WriteSales"));
        while (q.next())
            out.append({q.value(0).toLongLong(), q.value(1).toString()});
        return out;
    };
    // Only the open company's products are read. The order by id hands the rows over in a fixed
    // sequence, so the same data does not arrive in a different order on the next run. The note's
    // markers are numbered, and its wording has to keep all three.
    TallyNames products = DistinctTallyNames(
        rows(QStringLiteral("SELECT PrdId, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdId"), {st.gintNewId}),
        QStringLiteral("The stock item of product \"%1\" is exported as \"%2\": \"%3\" has its name once the "
                       "characters Tally refuses are taken out."));
    // The unit query has no company filter, unlike the one for products, and takes the short name
    // UnitSName.
    TallyNames units = DistinctTallyNames(
        rows(QStringLiteral("SELECT UnitId, UnitSName FROM UnitMst ORDER BY UnitId"), {}),
        QStringLiteral("The unit \"%1\" is exported as \"%2\": \"%3\" has its name once the characters Tally "
                       "refuses are taken out."));
    // The moves take only the byId members, so the notes can still be read afterwards. Product
    // notes come before unit notes.
    return {std::move(products.byId), std::move(units.byId), products.notes + units.notes};
}

// The blocks come in the order of UnitName, but the name written is the one ReadNames made from
// UnitSName, so the file need not look sorted.
void Units(AppState& st, TallyXml& x, const Names& names, const Progress& p)
{
    p.say(QStringLiteral("Unit Master..."));
    QList<long long> units;
    QSqlQuery q = st.gcnMst->exec(QStringLiteral("SELECT UnitId FROM UnitMst ORDER BY UnitName"), {},
                                  QStringLiteral("Export_Write_Unit"));
    while (q.next())
        units << q.value(0).toLongLong();
    // QHash::value gives an empty string for an unknown id. Both queries read the whole of
    // UnitMst, so names should come from the same run as this call.
    p.messages(x, units, [&](long long u) { UnitBlock(x, names.units.value(u)); });
}

// All the queries are done before the first block is written; the writing below only looks things
// up in memory.
void StockGroups(AppState& st, TallyXml& x, const Names& names, const Progress& p)
{
    p.say(QStringLiteral("Product Master..."));
    struct Group {
        long long id;
        QString name;
    };
    QList<Group> groups;
    QSqlQuery g = st.gcnMst->exec(
        QStringLiteral("SELECT PrdGrpId, PrdGrpName FROM PrdGrpMst WHERE NewId = ? ORDER BY PrdGrpName"),
        {st.gintNewId}, QStringLiteral("Write_Group"));
    while (g.next())
        groups.append({g.value(0).toLongLong(), g.value(1).toString()});
    // The PrdId column of the rate table holds a group id when the definition type is 2 and a
    // product id when it is 1. The join therefore changes with the type; mixing them up would
    // match group 5 with product 5.
    const QHash<long long, Rates> groupRates =
        latestRates(st, QStringLiteral("2"), QStringLiteral("JOIN PrdGrpMst m ON m.PrdGrpId = r.PrdId"));
    const QHash<long long, Rates> itemRates =
        latestRates(st, QStringLiteral("1"), QStringLiteral("JOIN PrdMst m ON m.PrdId = r.PrdId"));
    struct Item {
        long long id, unit;
    };
    // Products by group id. Appending keeps the order of the query, so each list is sorted by
    // product name, and by id where names are equal. Products A and B of group 7 end up as the
    // list A, B under the key 7.
    QHash<long long, QList<Item>> items;
    QSqlQuery i = st.gcnMst->exec(QStringLiteral("SELECT p.PrdGrpId, p.PrdId, p.PrdUnit1Id FROM PrdMst p "
                                                 "WHERE p.NewId = ? ORDER BY p.PrdName, p.PrdId"),
                                  {st.gintNewId}, QStringLiteral("Export_Write_Product"));
    while (i.next())
        items[i.value(0).toLongLong()].append({i.value(1).toLongLong(), i.value(2).toLongLong()});
    p.messages(x, groups, [&](const Group& grp) {
        // Worked out once and used for both the group and the PARENT of its items, so the two
        // agree.
        const QString name = TallyXml::name(grp.name);
        // A group without a rate row gets a default-constructed Rates from value, so its block is
        // still written with its GST details.
        StockGroupBlock(x, name, groupRates.value(grp.id));
        // For a group without products value gives an empty list, and the group's block stands
        // alone.
        p.inner(items.value(grp.id), [&](const Item& it) {
            // The item takes its own rates. One without a rate row gets default-constructed Rates,
            // not those of its group.
            StockItemBlock(x, names.products.value(it.id), name, names.units.value(it.unit), itemRates.value(it.id));
        });
    });
}

}  // namespace TallyInventory
