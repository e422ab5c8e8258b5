/*
 * Reads options out of fixed-position strings, where a setting is the character at a position
 * counted from 1. The plain tests pass literal strings to the parsing functions and check single
 * positions, the company options, which come from three strings, and the entry-form options, which
 * come from one. The tests on both back ends fill the NewMst and FormDef tables first, so the same
 * parsing is reached through database reads. Throughout, a position that is blank or past the end,
 * or a row that is not there, must give 0 or an empty text and not an error.
 */
#include "core/Options.h"
#include "support/TestSupport.h"

TEST(OptionsPosition, NumberAndCharacterOfAPosition)
{
    // Counted from 1, the positions hold "1", a blank, "A" and "9". OptNum gives 0 for whatever is
    // not a digit, so a caller cannot tell a stored 0 from a missing position; OptChar can, since
    // it gives an empty text past the end.
    const QString s = QStringLiteral("1 A9");
    EXPECT_EQ(Options::OptNum(s, 1), 1);
    EXPECT_EQ(Options::OptNum(s, 2), 0);  // blank
    EXPECT_EQ(Options::OptNum(s, 3), 0);  // letter
    EXPECT_EQ(Options::OptNum(s, 4), 9);
    EXPECT_EQ(Options::OptNum(s, 5), 0);  // past the end
    EXPECT_EQ(Options::OptNum(s, 0), 0);
    EXPECT_EQ(Options::OptNum(QString(), 4), 0);
    EXPECT_EQ(Options::OptChar(s, 3), "A");
    EXPECT_EQ(Options::OptChar(s, 5), "");
}

TEST(OptionsCompany, NamedPositionsOfTheThreeStrings)
{
    // Each named position carries a distinct digit so a shifted read shows.
    QString r1(50, QLatin1Char('0')), r2(50, QLatin1Char('0')), r3(10, QLatin1Char('0'));
    const std::pair<int, char> res1[] = {{2, '5'},  {3, '1'},  {4, '4'},  {5, '2'},  {6, '6'},  {7, '1'},
                                         {8, '2'},  {10, '3'}, {11, '4'}, {18, 'A'}, {23, '1'}, {24, '1'},
                                         {25, '3'}, {27, '3'}, {35, '2'}, {36, '1'}, {43, '7'}, {45, '1'}};
    // The pairs carry positions counted from 1 while QString indexes from 0, hence p - 1: {18,
    // 'A'} lands at index 17 and must come back as SalRateSys.
    for (auto [p, c] : res1)
        r1[p - 1] = QLatin1Char(c);
    // These lines index directly, so each position is one higher than its index: 26, 39, 47 and 50
    // of the second string, then 2 and 4 of the third.
    r2[25] = QLatin1Char('3');
    r2[38] = QLatin1Char('1');
    r2[46] = QLatin1Char('1');
    r2[49] = QLatin1Char('3');
    r3[1] = QLatin1Char('2');
    r3[3] = QLatin1Char('1');

    const Options::CompanyOptions o = Options::CompanyOptionsFrom(r1, r2, r3);
    EXPECT_EQ(o.PrdNoCtrl, "5");
    EXPECT_EQ(o.AutoUpPurRate, 1);
    EXPECT_EQ(o.RoundCode, 4);
    EXPECT_EQ(o.RoundCodeText, "4");
    EXPECT_EQ(o.RoundStyle, 2);
    EXPECT_EQ(o.RetlCodeMode, "6");
    EXPECT_TRUE(o.NoDupOpStk);
    EXPECT_EQ(o.NegStock, 2);
    EXPECT_EQ(o.CompType, 3);
    EXPECT_EQ(o.NoCtrlOffRate, 4);
    EXPECT_EQ(o.SalRateSys, "A");
    EXPECT_EQ(o.AutoUpGenRate, 1);
    EXPECT_EQ(o.AutoUpPrtyRate, 1);
    EXPECT_EQ(o.LineTaxMode, 3);
    EXPECT_EQ(o.DiscPickUp, 3);
    EXPECT_EQ(o.WsPrintMode, 2);
    EXPECT_EQ(o.ProtectSalRate, 1);
    EXPECT_EQ(o.CommonCounter, 7);
    EXPECT_EQ(o.ChargeCols, 1);
    EXPECT_EQ(o.RtPrintMode, 3);
    EXPECT_EQ(o.CtrlSalRate, "1");
    EXPECT_EQ(o.DefQtyOne, 1);
    EXPECT_EQ(o.TaxMode2, 3);
    EXPECT_EQ(o.PurRateSys, 2);
    EXPECT_EQ(o.BillFromDC, 1);
}

TEST(OptionsCompany, ShortStringsReadAsNotSet)
{
    // As company creation writes it: nine zeros and the company type.
    const Options::CompanyOptions o = Options::CompanyOptionsFrom("0000000003", "", QString());
    // The type is the tenth and last character, so this string is just long enough to hold it.
    EXPECT_EQ(o.CompType, 3);
    // Position 4 exists here and holds "0". In the three-character string below it is past the
    // end, and the text is empty instead.
    EXPECT_EQ(o.RoundCodeText, "0");
    EXPECT_FALSE(o.NoDupOpStk);  // "0" at 7 allows repeats
    EXPECT_EQ(o.SalRateSys, "");
    EXPECT_EQ(o.CtrlSalRate, "");
    EXPECT_EQ(o.WsPrintMode, 0);
    EXPECT_EQ(o.BillFromDC, 0);

    const Options::CompanyOptions shortOne = Options::CompanyOptionsFrom("0 0", "", "");
    EXPECT_EQ(shortOne.PrdNoCtrl, "0");  // blank reads as "0"
    EXPECT_EQ(shortOne.RoundCodeText, "");
    EXPECT_TRUE(shortOne.NoDupOpStk);  // shorter than 7 refuses repeats
}

TEST(OptionsForm, NamedPositionsOfExt1)
{
    // Position 4 holds "2" for TaxPos, position 6 "2" for TaxOnWhat and position 17 "1" for
    // DecInRate.
    const Options::FormOptions f = Options::FormOptionsFrom("01021200030103001002");
    EXPECT_EQ(f.DiscOpt, 1);
    EXPECT_EQ(f.TaxPos, 2);
    EXPECT_EQ(f.FreeQtyOpt, 1);
    EXPECT_EQ(f.TaxOnWhat, 2);
    EXPECT_EQ(f.TaxExempted, 3);
    EXPECT_EQ(f.AddOthInTax, 1);
    EXPECT_EQ(f.DecInRate, 1);
    EXPECT_EQ(f.AddOthOpt, 2);
    EXPECT_EQ(Options::FormOptionsFrom("").TaxPos, 0);
}

class OptionsReadTest : public BackEndTest {};

TEST_P(OptionsReadTest, ReadsTheCompanyAndEntryFormStrings)
{
    ConnectionPtr cn = env->scratch(QStringLiteral("Opt.sdb"));
    cn->execRaw("CREATE TABLE NewMst (NewId INTEGER PRIMARY KEY, NewRes1 VARCHAR(50), NewRes2 VARCHAR(50), "
                "NewRes3 VARCHAR(50))");
    cn->execRaw("CREATE TABLE FormDef (FormName VARCHAR(50), NewId INTEGER, OldId INTEGER, Ext1 VARCHAR(50))");
    // The third string is stored as a typed Null, which must read back as empty text like the ""
    // beside it.
    cn->exec("insert into NewMst values (?, ?, ?, ?)", {1, "00042", "", QVariant(QMetaType(QMetaType::QString))});
    // The stored name has blanks around it and mixed case, yet the lookups below use lower case or
    // a trailing blank: a form name must match regardless of both.
    cn->exec("insert into FormDef values (?, ?, ?, ?)", {" FrmSalesPhrmI ", 1, 1, "0102"});
    // Differs from the row above in OldId and in its fourth character, so TaxPos shows which row
    // was taken: 2 for OldId 1, 1 for OldId 2.
    cn->exec("insert into FormDef values (?, ?, ?, ?)", {"FrmSalesPhrmI", 1, 2, "0101"});

    const Options::CompanyOptions o = Options::ReadCompanyOptions(*cn, 1);
    EXPECT_EQ(o.RoundCode, 4);
    EXPECT_EQ(o.RoundStyle, 2);
    EXPECT_EQ(o.res3, "");
    EXPECT_EQ(Options::ReadCompanyString(*cn, 1, 1), "00042");
    // No company 9 exists; the read gives empty strings.
    EXPECT_EQ(Options::ReadCompanyOptions(*cn, 9).res1, "");

    EXPECT_EQ(Options::ReadFormString(*cn, "frmsalesphrmi", 1, 1), "0102");
    EXPECT_EQ(Options::ReadFormOptions(*cn, "FrmSalesPhrmI ", 1, 2).TaxPos, 1);
    EXPECT_EQ(Options::ReadFormString(*cn, "FrmPurPhrmI", 1, 1), "");
    EXPECT_EQ(Options::ReadFormOptions(*cn, "FrmSalesPhrmI", 2, 1).TaxPos, 0);
    EXPECT_TRUE(rec.boxes.empty());
}

// Repeats the same reads on one connection around an update and a delete, so a value remembered
// from an earlier read would fail here.
TEST_P(OptionsReadTest, KeptCompanyReadSeesEachChangeAndHoldsNothingOpen)
{
    ConnectionPtr cn = env->scratch(QStringLiteral("OptKept.sdb"));
    cn->execRaw("CREATE TABLE NewMst (NewId INTEGER PRIMARY KEY, NewRes1 VARCHAR(50), NewRes2 VARCHAR(50), "
                "NewRes3 VARCHAR(50))");
    cn->exec("insert into NewMst values (?, ?, ?, ?)", {1, "00042", "7", "8"});
    cn->exec("insert into NewMst values (?, ?, ?, ?)", {2, "1", "2", "3"});

    EXPECT_EQ(Options::ReadCompanyString(*cn, 1, 1), "00042");
    EXPECT_EQ(Options::ReadCompanyString(*cn, 2, 3), "3");
    cn->execute("update NewMst set NewRes1 = ? where NewId = ?", {"00053", 1});
    EXPECT_EQ(Options::ReadCompanyString(*cn, 1, 1), "00053");
    // RoundStyle is position 5, which the update turned from "2" into "3".
    EXPECT_EQ(Options::ReadCompanyOptions(*cn, 1).RoundStyle, 3);
    cn->execute("delete from NewMst where NewId = ?", {2});
    EXPECT_EQ(Options::ReadCompanyString(*cn, 2, 3), "");
    EXPECT_EQ(Options::ReadCompanyString(*cn, 1, 2), "7");
    // The kept read is let go after its row: the table can be dropped at once.
    EXPECT_NO_THROW(cn->execRaw("DROP TABLE NewMst"));
    EXPECT_TRUE(rec.boxes.empty());
}

INSTANTIATE_BOTH_BACKENDS(OptionsReadTest);
