/*
 * Fills the application state from two databases: the company's details from its NewMst row, over
 * the connection the caller hands in, and the second-language font from FontSet, over the settings
 * connection held in the state. Both loaders step to their row before they write to the state, so
 * a missing row leaves the earlier values standing.
 */
#include "core/SubMainPharma.h"

#include "core/Msg.h"

#include <QSqlRecord>

namespace SubMainPharma {

// The pointer is tested first, so without a system connection the answer is false and no query is
// run.
bool HasCompanies(const AppState& st) { return st.gcnSys && st.gcnSys->exists(QStringLiteral("SELECT 1 FROM NewMst")); }

namespace {
QString text(const QSqlRecord& r, const char* column)
{
    // The query selects *, so columns are found by name; one the table lacks gives the same empty
    // text as a Null.
    const int i = r.indexOf(QLatin1String(column));
    return i < 0 || r.isNull(i) ? QString() : r.value(i).toString();
}
}  // namespace

bool LoadCompanyInfo(AppState& st, int newId, Connection& sys)
{
    QSqlQuery q =
        sys.exec(QStringLiteral("SELECT * FROM NewMst WHERE NewId = ?"), {newId}, QStringLiteral("LoadCompanyInfo"));
    if (!q.next()) {
        Msg::show({QStringLiteral("First message"),
                   QStringLiteral("Not found any company defined till now, Please create the firm and then proceed."),
                   Msg::Icon::Information, Msg::Ok, Msg::Ok});
        return false;
    }
    const QSqlRecord r = q.record();
    st.gstrCompName = text(r, "NewName");
    st.gstrCompAdd1 = text(r, "NewAdd1");
    st.gstrCompAdd2 = text(r, "NewAdd2");
    st.gstrCompCity = text(r, "NewCity");
    st.gstrCompPin = text(r, "NewZip");
    st.gstrCompState = text(r, "NewState");
    st.gstrCompPhone = text(r, "NewPhone");
    st.gstrCompFax = text(r, "NewFax");
    st.gstrCompEmail = text(r, "NewEmail");
    st.gstrCompURL = text(r, "NewURL");
    st.gstrSSTNo = text(r, "SSTNo");
    st.gstrCSTNo = text(r, "CSTNo");
    st.gstrExRegNo = text(r, "ExRegNo");
    st.gstrECCNo = text(r, "ECCNo");
    st.gstrLBTNo = text(r, "LBTNo");
    st.gstrROAdd1 = text(r, "NewROAdd1");
    st.gstrROAdd2 = text(r, "NewROAdd2");
    st.gstrROCity = text(r, "NewROCity");
    st.gstrROPin = text(r, "NewROZip");
    st.gstrGSTStateCode = text(r, "GSTStateCode");
    // No column feeds these two, so they are emptied lest a company loaded earlier leave its
    // values behind.
    st.gstrCompExtra1.clear();
    st.gstrCompExtra2.clear();
    return true;
}

void LoadFontSet(AppState& st)
{
    if (!st.gcnSet || !st.gcnSet->tableExists(QStringLiteral("FontSet")))
        return;
    QSqlQuery q = st.gcnSet->exec(QStringLiteral("SELECT FontName, RightToLeft, FontSize, FontBold, FontItalic "
                                                 "FROM FontSet ORDER BY FontId"),
                                  {}, QStringLiteral("LoadFontSet"));
    if (!q.next())
        return;
    // Values are taken by position, so these indexes must follow the column order of the SELECT
    // above.
    st.gstrFontName = q.value(0).toString();
    st.gstrRightToLeft = q.value(1).toString();
    st.gintFontSize = q.value(2).toInt();
    st.gintFontBold = q.value(3).toInt();
    st.gintFontItalic = q.value(4).toInt();
}

}  // namespace SubMainPharma
