// The open company's details as the report windows hand them to a report
// file: a name or address with an apostrophe or a double quote must not end
// the formula's text early.
#include "accounts/BillWiseRun.h"
#include "accounts/ui/FinalAccountsOutput.h"
#include "printing/ReportFormulas.h"
#include "printing/ReportRequest.h"

#include <gtest/gtest.h>

namespace {

// Puts an apostrophe into the name, first address line and city, and double quotes into the name
// and second address line. The pin has neither, so it shows that plain text passes unchanged. Each
// test hands these details to another formula builder.
void quotedCompany(AppState& st)
{
    st.gstrCompName = QStringLiteral("D'Souza \"Medicals\"");
    st.gstrCompAdd1 = QStringLiteral("Shop 4, Sai's Plaza");
    st.gstrCompAdd2 = QStringLiteral("Near \"Old\" Gate");
    st.gstrCompCity = QStringLiteral("Ma'pusa");
    st.gstrCompPin = QStringLiteral("403507");
}

TEST(CompanyFormulasTest, TheSharedCompanySlotsDoubleTheApostrophes)
{
    AppState st;
    quotedCompany(st);
    ReportRequest r(st);
    // Filling starts at slot 1 and runs to slot 5. The text stands between apostrophes, so D'Souza
    // must become D''Souza, while a double quote stays single.
    ReportFormulas::setCompany(r, st, 1);
    EXPECT_EQ(r.formulas().value(1), QStringLiteral("CompName= 'D''Souza \"Medicals\"'"));
    EXPECT_EQ(r.formulas().value(2), QStringLiteral("CompAdd1= 'Shop 4, Sai''s Plaza'"));
    EXPECT_EQ(r.formulas().value(3), QStringLiteral("CompAdd2= 'Near \"Old\" Gate'"));
    EXPECT_EQ(r.formulas().value(4), QStringLiteral("CompCity= 'Ma''pusa'"));
    EXPECT_EQ(r.formulas().value(5), QStringLiteral("CompPin= '403507'"));
}

TEST(CompanyFormulasTest, TheFinalAccountsHeadingsDoubleTheApostrophes)
{
    AppState st;
    quotedCompany(st);
    // Both address lines are joined before quoting, and city and pin share one text, so an
    // apostrophe in either part has to be doubled there.
    EXPECT_EQ(FinalAccountsUi::companyFormulas(st),
              (QStringList{QStringLiteral("CompName = 'D''Souza \"Medicals\"'"),
                           QStringLiteral("Address = 'Shop 4, Sai''s Plaza Near \"Old\" Gate'"),
                           QStringLiteral("City = 'Ma''pusa - 403507'")}));
}

TEST(CompanyFormulasTest, TheBillWiseReportsDoubleTheApostrophes)
{
    AppState st;
    quotedCompany(st);
    st.gstrCompPhone = QStringLiteral("2255");
    st.gstrCompExtra2 = QStringLiteral("Ravi's mobile");
    ReportRequest r(st);
    BillWiseRun::SetCompanyFormulas(r, st);
    EXPECT_EQ(r.formulas().value(1), QStringLiteral("CompName= 'D''Souza \"Medicals\"'"));
    EXPECT_EQ(r.formulas().value(4), QStringLiteral("CompCity= 'Ma''pusa'"));
    // Phone and second extra field are joined with a slash; the apostrophe comes from the extra
    // field.
    EXPECT_EQ(r.formulas().value(6), QStringLiteral("CompPhone='2255 / Ravi''s mobile'"));
}

}  // namespace
