/*
 * Turns an edition number into a model code and a model code into its sales document kinds, kept
 * as a list and as comma-joined text. An unknown code passes through both forms as empty, so
 * callers can chain the calls without testing in between.
 */
#include "tax/GstModel.h"

#include "sales/LXLibBillAmount.h"

#include <QStringList>

namespace GstModel {

QString ModelCode(int editionNo)
{
    using LXLibBillAmount::Model;
    switch (LXLibBillAmount::ModelOf(editionNo)) {
    case Model::Wip: return QStringLiteral("WIP");
    case Model::Amber: return QStringLiteral("AMBER");
    case Model::Std: return QStringLiteral("STD");
    case Model::Retail: return QStringLiteral("RETAIL");
    case Model::None: break;
    }
    return {};
}

QList<int> SalesDocIds(const QString& modelCode)
{
    if (modelCode == QLatin1String("WIP"))
        return {165, 259};
    if (modelCode == QLatin1String("AMBER"))
        return {93, 210};
    if (modelCode == QLatin1String("STD"))
        return {7};
    if (modelCode == QLatin1String("RETAIL"))
        return {135, 141};
    return {};
}

QString SalesDocIdList(const QString& modelCode)
{
    QStringList ids;
    for (int id : SalesDocIds(modelCode))
        ids << QString::number(id);
    return ids.join(QLatin1Char(','));
}

// An invalid date sorts before every valid one in Qt, so it gets 250000.
double B2clLimit(const QDate& invoiceDate) { return invoiceDate < QDate(2024, 8, 1) ? 250000 : 100000; }

}  // namespace GstModel
