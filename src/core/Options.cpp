/*
 * Fetches option strings from two databases and unpacks them into structs by character position.
 * Company strings come from one NewMst row through readCompanyStrings, the form string from
 * FormDef through ReadFormString. The unpacking in CompanyOptionsFrom and FormOptionsFrom needs no
 * database, so it works on any string. A missing row arrives there as empty strings, for which
 * OptNum gives 0 and OptChar gives "".
 */
#include "core/Options.h"

#include "core/LibFun01.h"
#include "core/Msg.h"

namespace Options {

int OptNum(const QString& options, int pos)
{
    // Positions count from 1 but at() counts from 0 and must stay inside the string. With "305",
    // position 1 gives 3 and position 4 gives 0.
    if (pos < 1 || pos > options.size())
        return 0;
    const QChar c = options.at(pos - 1);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
}

QString OptChar(const QString& options, int pos)
{
    if (pos < 1 || pos > options.size())
        return QString();
    return options.mid(pos - 1, 1);
}

namespace {

// The three company strings; "" for a missing company or Null. A failing read
// shows the library's box and reads as missing.
void readCompanyStrings(Connection& sys, int newId, QString out[3])
{
    try {
        // Kept prepared: every register and document reads them as it opens,
        // and on the server a fresh statement costs two more round trips.
        QSqlQuery& q = sys.execKept(QStringLiteral("Select NewRes1, NewRes2, NewRes3 from NewMst where NewId = ?"),
                                    {newId}, QStringLiteral("ReadCompanyOptions"));
        // Without a row, out keeps the empty strings the caller made.
        if (q.next()) {
            for (int i = 0; i < 3; ++i)
                out[i] = q.value(i).isNull() ? QString() : q.value(i).toString();
        }
        // The statement outlives this call, so its result is released here instead of when a local
        // query would be destroyed.
        q.finish();
    } catch (const DbError& e) {
        Msg::show({QStringLiteral("Korvane information message"),
                   LibFun01::StandardErrorText(QStringLiteral("Read the following message."), e.number(),
                                               e.description(), sys.name()),
                   Msg::Icon::Critical, Msg::Ok, Msg::Ok});
    }
}

}  // namespace

QString ReadCompanyString(Connection& sys, int newId, int which)
{
    // Keeps the index into s within 0 to 2.
    if (which < 1 || which > 3)
        return QString();
    QString s[3];
    readCompanyStrings(sys, newId, s);
    return s[which - 1];
}

QString ReadFormString(Connection& set, const QString& formName, int newId, int oldId)
{
    // The column is trimmed and upper-cased in the query, so the name must be treated the same way
    // here or it would not match.
    return LibFun01::GetScalar(set,
                               QStringLiteral("Select Ext1 from FormDef where upper(trim(FormName)) = ? and NewId = ? "
                                              "and OldId = ?"),
                               {formName.trimmed().toUpper(), newId, oldId})
        .toString();
}

CompanyOptions CompanyOptionsFrom(const QString& res1, const QString& res2, const QString& res3)
{
    CompanyOptions o;
    o.res1 = res1;
    o.res2 = res2;
    o.res3 = res3;

    o.PrdNoCtrl = OptChar(res1, 2).trimmed().isEmpty() ? QStringLiteral("0") : OptChar(res1, 2);
    o.AutoUpPurRate = OptNum(res1, 3);
    // RoundCode is 0 both for a stored "0" and for a blank, so the text is kept beside it to tell
    // "no rounding" from "not given".
    o.RoundCodeText = OptChar(res1, 4).trimmed();
    o.RoundCode = OptNum(res1, 4);
    o.RoundStyle = OptNum(res1, 5);
    o.RetlCodeMode = OptChar(res1, 6);
    // Compared as text because OptNum would give 0 for a missing character too, and a short string
    // has to read as true.
    o.NoDupOpStk = OptChar(res1, 7) != QLatin1String("0");
    o.NegStock = OptNum(res1, 8);
    o.CompType = OptNum(res1, 10);
    o.NoCtrlOffRate = OptNum(res1, 11);
    o.SalRateSys = OptChar(res1, 18);
    o.AutoUpGenRate = OptNum(res1, 23);
    o.AutoUpPrtyRate = OptNum(res1, 24);
    o.LineTaxMode = OptNum(res1, 25);
    o.DiscPickUp = OptNum(res1, 27);
    o.WsPrintMode = OptNum(res1, 35);
    o.ProtectSalRate = OptNum(res1, 36);
    o.CommonCounter = OptNum(res1, 43);
    o.ChargeCols = OptNum(res1, 45);

    o.RtPrintMode = OptNum(res2, 26);
    o.CtrlSalRate = OptChar(res2, 39);
    o.DefQtyOne = OptNum(res2, 47);
    o.TaxMode2 = OptNum(res2, 50);

    o.PurRateSys = OptNum(res3, 2);
    o.BillFromDC = OptNum(res3, 4);
    return o;
}

CompanyOptions ReadCompanyOptions(Connection& sys, int newId)
{
    QString s[3];
    readCompanyStrings(sys, newId, s);
    return CompanyOptionsFrom(s[0], s[1], s[2]);
}

FormOptions FormOptionsFrom(const QString& ext1)
{
    FormOptions o;
    o.ext1 = ext1;
    o.DiscOpt = OptNum(ext1, 2);
    o.TaxPos = OptNum(ext1, 4);
    o.FreeQtyOpt = OptNum(ext1, 5);
    o.TaxOnWhat = OptNum(ext1, 6);
    o.TaxExempted = OptNum(ext1, 10);
    o.AddOthInTax = OptNum(ext1, 12);
    o.DecInRate = OptNum(ext1, 17);
    o.AddOthOpt = OptNum(ext1, 20);
    return o;
}

FormOptions ReadFormOptions(Connection& set, const QString& formName, int newId, int oldId)
{
    return FormOptionsFrom(ReadFormString(set, formName, newId, oldId));
}

}  // namespace Options
