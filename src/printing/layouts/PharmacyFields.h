// Fields that several pharmacy text layouts print the same way: the VAT
// certificate, a product's part names, the expiry as month and year and the
// party's block of tax numbers and drug licences beside the company's.
#pragma once

#include "core/AppState.h"
#include "printing/layouts/TextBillEngine.h"

#include <QSqlRecord>
#include <QString>

namespace TextBill {

// The seller's certificate under the state VAT act (443 characters).
extern const QString kVatCertificate;

// The parts of the line's product, one query for the line.
ProductParts ReadProductParts(Connection& mst, const QSqlRecord& line);
// UnitMst.UnitSName of the line's unit ("" without a master row).
QString UnitShortName(Connection& mst, const QSqlRecord& line);

// "VAT ", "LST ", "CST " or "RST " by the bill's tax kind.
QString TaxWord(const QString& sTaxType);

// The stored expiry text as a month and year in `format` ("MMM/yyyy",
// "MM/yyyy"); a text that is no date prints as stored.
QString ExpiryText(const QString& stored, const QString& format);

// The party's tax and licence numbers of the customers' 8x6 layouts.
struct PartyNumbers {
    bool hasDet = false;
    QString add2, city, bstNo, cstNo, exRegNo;
};
PartyNumbers ReadPartyNumbers(Connection& mst, long long actId, const QString& label);

// Four header lines beside the company's city, phone, tax numbers and
// licence: the party's second address line, city, tax numbers and licence,
// and the transport.
QStringList PartyNumberLines(const AppState& st, const PartyNumbers& p, const QString& dispThrough);

}  // namespace TextBill
