// The data model of an edition as the GST returns name it ("AMBER", "STD",
// "RETAIL", "WIP") and the sales document kinds of each model: one home for
// the registers, the GSTR-1 workbook and the reports window.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace GstModel {

// Empty for an edition of no model.
QString ModelCode(int editionNo);
// 93, 210 for "AMBER" ...; none for an unknown code.
QList<int> SalesDocIds(const QString& modelCode);
// The same as the text "93,210".
QString SalesDocIdList(const QString& modelCode);

// The invoice value above which an interstate bill to an unregistered buyer
// is a large one (b2cl) on the invoice's date: 2,50,000 before 1 August
// 2024, 1,00,000 from then.
double B2clLimit(const QDate& invoiceDate);

}  // namespace GstModel
