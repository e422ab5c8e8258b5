/*
 * Turns choices made in named controls into characters of the option strings and back.
 * ApplyCompany and ApplyForm take the present strings with a list of control names and values and
 * return new strings; ValueOf goes the other way, from a stored string to the value a control
 * shows. Results are read with the Options functions, so writer and reader must agree on each
 * position checked. The test on both back ends adds the database step: load, apply, save and read
 * again.
 */
#include "core/Options.h"
#include "core/Preferences.h"
#include "support/TestSupport.h"

namespace {
class PreferencesTest : public CompanyTest {};
}  // namespace

TEST(Preferences, CompanyStringsAreWrittenAtTheirPositions)
{
    Preferences::CompanyStrings now;
    // Position 6 starts as "5" and position 25 as "7", so the "0" expected at both shows that they
    // are overwritten, not merely left alone.
    now.res1 = QStringLiteral("0000051003") + QString(40, QLatin1Char('7'));  // 50 characters
    now.res2 = QString(50, QLatin1Char('5'));
    now.res3 = QStringLiteral("1");
    const Preferences::CompanyStrings out =
        Preferences::ApplyCompany(now, {{QStringLiteral("cboRoundCode"), QStringLiteral("6")},
                                        {QStringLiteral("cboSalRateSys"), QStringLiteral("D")},
                                        {QStringLiteral("chkProtectSalRate"), QStringLiteral("1")},
                                        {QStringLiteral("cboRtPrintMode"), QStringLiteral("2")},
                                        {QStringLiteral("cboPurRateSys"), QStringLiteral("2")},
                                        {QStringLiteral("chkBillFromDC"), QStringLiteral("1")}});
    // NewRes1 ends at 43; 6 and 25 are always "0"; the company type (10) stays.
    EXPECT_EQ(out.res1.size(), 43);
    EXPECT_EQ(Options::OptNum(out.res1, 4), 6);
    EXPECT_EQ(Options::OptChar(out.res1, 18), QStringLiteral("D"));
    EXPECT_EQ(Options::OptNum(out.res1, 36), 1);
    EXPECT_EQ(Options::OptChar(out.res1, 6), QStringLiteral("0"));
    EXPECT_EQ(Options::OptChar(out.res1, 25), QStringLiteral("0"));
    EXPECT_EQ(Options::OptNum(out.res1, 10), 3);
    EXPECT_EQ(Options::OptChar(out.res1, 44), QString());
    EXPECT_EQ(Options::OptChar(out.res1, 30), QStringLiteral("7"));  // a position no flag names is kept
    // NewRes2 keeps what lies outside its flags, even past 48.
    EXPECT_EQ(out.res2.size(), 50);
    EXPECT_EQ(Options::OptNum(out.res2, 26), 2);
    EXPECT_EQ(Options::OptNum(out.res2, 50), 5);
    // Position 1 is kept, 2 and 4 come from cboPurRateSys and chkBillFromDC, and 3, which did not
    // exist, is filled with "0".
    EXPECT_EQ(out.res3, QStringLiteral("1201"));

    // A short string is padded with "0" up to the positions written.
    const Preferences::CompanyStrings fresh =
        Preferences::ApplyCompany({QStringLiteral("0000000003"), QString(), QString()}, {});
    // Ten characters plus 33 zeros make 43: padding takes place even when no choice is passed.
    EXPECT_EQ(fresh.res1, QStringLiteral("0000000003") + QString(33, QLatin1Char('0')));
    EXPECT_EQ(fresh.res2.size(), 48);
}

TEST(Preferences, StoredCharactersShowAsTheirChoice)
{
    // An unknown name gives a default Flag instead of failing, so a misspelt name shows up only in
    // the comparison that follows.
    const auto flag = [](const char* name) {
        for (const Preferences::Flag& f : Preferences::CompanyFlags())
            if (f.name == QLatin1String(name))
                return f;
        return Preferences::Flag{};
    };
    EXPECT_EQ(Preferences::ValueOf(flag("cboRoundStyle"), QStringLiteral("00000")), QStringLiteral("1"));  // 0 is full
    EXPECT_EQ(Preferences::ValueOf(flag("cboRoundStyle"), QStringLiteral("00002")), QStringLiteral("2"));
    // The 17 zeros put "a" at position 18; a lower-case letter is shown as its upper-case choice.
    EXPECT_EQ(Preferences::ValueOf(flag("cboSalRateSys"), QString(17, '0') + QStringLiteral("a")), QStringLiteral("A"));
    EXPECT_EQ(Preferences::ValueOf(flag("chkNoDupOpStk"), QStringLiteral("0000000")), QStringLiteral("0"));
    // Six characters end before position 7, and a missing character counts as ticked here. Only a
    // stored "0" unticks this box, so "2" below is ticked too.
    EXPECT_EQ(Preferences::ValueOf(flag("chkNoDupOpStk"), QStringLiteral("000000")), QStringLiteral("1"));
    // Position 36 treats "2" the opposite way to chkNoDupOpStk: it shows as not ticked.
    EXPECT_EQ(Preferences::ValueOf(flag("chkProtectSalRate"), QString(35, '0') + QStringLiteral("2")),
              QStringLiteral("0"));
    EXPECT_EQ(Preferences::ValueOf(flag("chkNoDupOpStk"), QStringLiteral("0000002")), QStringLiteral("1"));
    // A missing position 39 shows as "1", while a stored "0" stays "0", so absent and zero differ
    // for this flag.
    EXPECT_EQ(Preferences::ValueOf(flag("cboCtrlSalRate"), QString()), QStringLiteral("1"));
    EXPECT_EQ(Preferences::ValueOf(flag("cboCtrlSalRate"), QString(38, '1') + QStringLiteral("0")),
              QStringLiteral("0"));
}

TEST(Preferences, EntryFormStringKeepsItsOtherPositions)
{
    const QString out = Preferences::ApplyForm(
        QStringLiteral("9999999999999999999999"),
        {{QStringLiteral("cboTaxPos"), QStringLiteral("2")}, {QStringLiteral("cboDecInRate"), QStringLiteral("3")}});
    EXPECT_EQ(Options::OptNum(out, 4), 2);
    EXPECT_EQ(Options::OptNum(out, 17), 3);
    EXPECT_EQ(Options::OptNum(out, 3), 9);
    // All 22 characters remain; unlike NewRes1, this string is not cut after its last flag.
    EXPECT_EQ(out.size(), 22);
    // cboTaxOnWhat is position 6, so an empty string gains five zeros before the "1".
    EXPECT_EQ(Preferences::ApplyForm(QString(), {{QStringLiteral("cboTaxOnWhat"), QStringLiteral("1")}}),
              QStringLiteral("000001"));
}

TEST_P(PreferencesTest, SavedStringsAreReadBack)
{
    Connection& sys = *env->st.gcnSys;
    const int id = env->st.gintNewId;
    // Loading first matters: ApplyCompany keeps the company type from the strings it is given, and
    // SaveCompany then writes them back. CompType still being 3 at the end shows that it survived.
    Preferences::CompanyStrings s = Preferences::LoadCompany(sys, id);
    s = Preferences::ApplyCompany(s, {{QStringLiteral("cboNegStock"), QStringLiteral("2")}});
    Preferences::SaveCompany(sys, id, s);
    const Options::CompanyOptions o = Options::ReadCompanyOptions(sys, id);
    EXPECT_EQ(o.NegStock, 2);
    EXPECT_EQ(o.CompType, 3);
}

INSTANTIATE_BOTH_BACKENDS(PreferencesTest);
