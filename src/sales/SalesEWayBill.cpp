/*
 * Stands between the sales window and the writer of e-way bill files. Export_JSON_EWayBill runs
 * Check, shows its refusal or calls the writer it was given, and confirms only when that writer
 * returns true. Check looks first at what is already in memory (company state and PIN, distance,
 * transport mode) and only then reads the party from the master database, so a form filled in
 * halfway is refused without a query.
 */
#include "sales/SalesEWayBill.h"

#include "core/DbError.h"
#include "core/LibFun01.h"
#include "core/Msg.h"

#include <QDir>

namespace SalesEWayBill {
namespace {

const QString kLabel = QStringLiteral("(Export_JSON_EWayBill) ");

// One value of the party, trimmed; a failed read is shown and reads as empty.
QString partyValue(AppState& st, const QString& sql, long long partyId)
{
    // After a failed read the user sees the database message first and then Check's refusal,
    // because the empty result counts there as a missing PIN or state code.
    try {
        const QVariant v = st.gcnMst->value(sql, {partyId}, QStringLiteral("Export_JSON_EWayBill"));
        return v.isNull() ? QString() : v.toString().trimmed();
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("INformation message"), kLabel + e.description() + QLatin1Char(' ') + e.step(),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return {};
    }
}

}  // namespace

// Only builds the path; the directory is neither created nor looked for here.
QString Folder(const AppState& st) { return QDir(st.dataFolder).filePath(QStringLiteral("EWAY_BILL")); }

QString Check(AppState& st, const Request& r)
{
    if (st.gstrGSTStateCode.trimmed().isEmpty())
        return QStringLiteral("Please enter State in your company information. Goto menu 'Administration=>Company "
                              "into=>Edit company info'");
    if (st.gstrCompPin.trimmed().isEmpty())
        return QStringLiteral("Please enter PIN code in your company information. Goto menu 'Administration=>Company "
                              "into=>Edit company info'");
    // The negated comparison refuses a NaN as well as zero and negative distances.
    if (!(LibFun01::Val(r.distanceKm) > 0))
        return QStringLiteral("Please enter distance in KM.");
    if (r.transportMode.trimmed().isEmpty())
        return QStringLiteral("Please select mode of transport.");
    const QString joined =
        QStringLiteral(" from ActMst, ActDet where ActMst.ActId = ActDet.ActId and ActMst.ActId = ?");
    // A party without a GSTIN goes to the file as an unregistered consignee.
    if (partyValue(st, QStringLiteral("Select MPin") + joined, r.partyId).isEmpty())
        return QStringLiteral("The PIN code of Customer is not entered. JSON file not generated");
    if (partyValue(st, QStringLiteral("Select GSTStateCode from ActMst where ActMst.ActId = ?"), r.partyId).isEmpty())
        return QStringLiteral("The State code of Consignee is not entered. JSON file not generated");
    return {};
}

bool Export_JSON_EWayBill(AppState& st, const Request& r, const Writer& write)
{
    const QString refusal = Check(st, r);
    if (!refusal.isEmpty()) {
        Msg::validation(refusal, QStringLiteral("Validation message"));
        return false;
    }
    // A file that was not written is not announced: the writer has said why.
    if (!write || !write(st, r.spId))
        return false;
    // The folder named comes from Folder(), not from the writer, so a writer that saves elsewhere
    // would make this message wrong.
    Msg::info(QStringLiteral("JSON file for E-Way bill GST has been created at location ") +
                  QDir::toNativeSeparators(Folder(st)),
              QStringLiteral("Information message'"));
    return true;
}

}  // namespace SalesEWayBill
