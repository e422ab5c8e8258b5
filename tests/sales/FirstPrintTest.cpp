// A new company's first bill prints with the factory text format, margins and
// tax options, without a visit to a settings window; a text printer that
// names a file gets the bill there and the user is told where it is.
#include "SalesSaveFixture.h"
#include "printing/PrintRequest.h"
#include "core/Databases.h"
#include "core/MdlMisc.h"
#include "printing/BillPrint.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "support/TestRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Saves a bill through the sales fixture, prints it as text and compares the printed file and the
// message boxes with what a company on factory settings should give. The settings tests change or
// delete stored rows and open the company again to see what is filled in.
class FirstPrintTest : public SalesSaveFixture {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        SalesSaveFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so both a skip and a fatal
        // failure must be checked before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        // The layouts are registered before any test asks for one by its code.
        TextLayouts::RegisterAll();
    }

    // Opens the same company again on the same state, which is when missing settings are added.
    void reopen() { Databases::openCompany(st(), st().gintNewId, st().gintOldId); }

    QTemporaryDir folder;
};

TEST_P(FirstPrintTest, TheFirstBillPrintsToAFileInTheFactoryLayout)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(r.saved());
    const QString target = QDir(folder.path()).filePath(QStringLiteral("bills/first.txt"));
    // The test makes the subfolder itself, before printing, so the target path is one that can be
    // written.
    ASSERT_TRUE(QDir().mkpath(QDir(folder.path()).filePath(QStringLiteral("bills"))));
    // The printer name saved here is a file path, which sends the bill to that file instead of a
    // device.
    MdlMisc::SavePrintSet(set(), st().gintNewId, {target, folder.path()});
    // Drops messages from the save, since exactly one box is expected from the print.
    rec.clear();

    printReq.docId = 93;
    printReq.spId = r.spId;
    BillPrint::RunTextCode(st(), printReq, BillPrint::PhrmBillCodes(), BillPrint::TextCode(st(), 93));

    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rec.texts().join(QLatin1Char('\n')).toStdString();
    // The file is opened without text mode, so line endings are compared as they were written.
    EXPECT_EQ(QString::fromLatin1(f.readAll()), golden(QStringLiteral("sales/FirstBillFactoryLayout.txt")));
    ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Printed to the file ") + QDir::toNativeSeparators(target));
}

// With no text printer chosen the bill goes to the system's default printer,
// or, where there is none, stays in its file in the data folder; the message
// says which and where a printer is chosen.
TEST_P(FirstPrintTest, WithFactorySettingsTheBillGoesToTheDefaultPrinterOrStaysInItsFile)
{
    SalesSave::Input in = bill({LineSpec{}});
    const SalesSave::Result r = SalesSave::SaveSalesDoc(st(), in);
    ASSERT_TRUE(r.saved());
    set().execute(QStringLiteral("DELETE FROM PrintSet"));
    QStringList calls;
    // Stands in for running the print command: it records the program and its arguments and
    // returns 0 without starting anything. It refers to the local list calls, so the previous
    // runner is put back at the end of the test.
    const TextPrintFile::Runner previous = TextPrintFile::setRunner([&](const QString& p, const QStringList& args) {
        // Program and arguments become one text, such as "lp -d|Office Laser|-o|raw|" followed by
        // the file, so a single comparison covers the order of the arguments too.
        calls << p + QLatin1Char(' ') + args.join(QLatin1Char('|'));
        return 0;
    });
    const QString choose =
        QStringLiteral("\n\nA text printer is chosen in Utilities > Company Preferences > Text printer.");
    struct Case {
        const char* name;
        QString defaultPrinter;
    };
    for (const Case& c :
         {Case{"no printer at all", QString()}, Case{"a default printer", QStringLiteral("Office Laser")}}) {
        SCOPED_TRACE(c.name);
        // Both records are emptied in each pass, so the second case does not count the box of the
        // first.
        rec.clear();
        calls.clear();
        // The lambda reads c when it is called, so it holds only for this pass; the next pass sets
        // its own and the end of the test clears it.
        MdlMisc::SetDefaultPrinter([&] { return c.defaultPrinter; });
        printReq.docId = 93;
        printReq.spId = r.spId;
        BillPrint::RunTextCode(st(), printReq, BillPrint::PhrmBillCodes(), BillPrint::TextCode(st(), 93));
        ASSERT_EQ(rec.boxes.size(), 1u) << rec.texts().join(QLatin1Char('\n')).toStdString();
        const QString text = rec.boxes[0].text;
        const QString prefix = c.defaultPrinter.isEmpty()
                                   ? QStringLiteral("No printer is set up: the print is in the file ")
                                   : QStringLiteral("Printed on Office Laser, the system's default printer.");
        ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(choose)) << text.toStdString();
        // The file named is in the data folder and holds the bill.
        const QString file = QDir::fromNativeSeparators(
            c.defaultPrinter.isEmpty() ? text.mid(prefix.size()).chopped(choose.size())
                                       : QDir(st().dataFolder).filePath(QStringLiteral("Bill8X6.txt")));
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(st().dataFolder).absoluteFilePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(QString::fromLatin1(f.readAll()), golden(QStringLiteral("sales/FirstBillFactoryLayout.txt")));
        if (c.defaultPrinter.isEmpty())
            EXPECT_TRUE(calls.isEmpty());
        else
            EXPECT_EQ(calls, QStringList{QStringLiteral("lp -d|Office Laser|-o|raw|") + file});
    }
    MdlMisc::SetDefaultPrinter({});
    TextPrintFile::setRunner(previous);
}

TEST_P(FirstPrintTest, TheSalesWindowsTaxOptionsAreSetForANewCompany)
{
    const QString ext1 =
        set()
            .value(QStringLiteral("SELECT Ext1 FROM FormDef WHERE FormName = 'FrmSalesPhrmI' AND NewId = ? AND "
                                  "OldId = ?"),
                   {st().gintNewId, st().gintOldId})
            .toString();
    // Ext1 keeps one option per character, and mid counts from 0: these are its fourth and sixth
    // characters.
    EXPECT_EQ(ext1.mid(3, 1), QStringLiteral("2"));  // tax in the lines
    EXPECT_EQ(ext1.mid(5, 1), QStringLiteral("2"));  // tax on the rate
}

TEST_P(FirstPrintTest, AnOlderCompanyGetsTheMissingSettingsAtItsNextOpeningAndKeepsItsOwn)
{
    // Makes the company look older: margins remain only for document 93, with values of its own,
    // and the two settings tables are emptied before one format row for 93 is put back.
    st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1 WHERE DocId <> 93"));
    PrintFormatSettings::SaveMargins(*st().gcnFrmt, 93, QStringLiteral("Mine"), 3, 4);
    set().execute(QStringLiteral("DELETE FROM PrnFrmt"));
    set().execute(QStringLiteral("DELETE FROM FormDef"));
    TestPrintFormat(st()).id(7).kind(2).docId(93).name("13").listId(18).formListId(1).insert();

    reopen();

    const PrintFormatSettings::Margins own = PrintFormatSettings::ReadMargins(*st().gcnFrmt, 93);
    EXPECT_EQ(own.frmtName, QStringLiteral("Mine"));
    EXPECT_EQ(own.top, 3);
    EXPECT_EQ(own.bottom, 4);
    // Its margins were deleted above, so finding them with 1 and 1 shows that the opening added
    // them.
    const PrintFormatSettings::Margins added = PrintFormatSettings::ReadMargins(*st().gcnFrmt, 92);
    EXPECT_TRUE(added.found);
    EXPECT_EQ(added.top, 1);
    EXPECT_EQ(added.bottom, 1);
    // The company's own row still decides for 93, while 210 and 67 had no row left and get the
    // factory codes.
    EXPECT_EQ(BillPrint::TextCode(st(), 93), QStringLiteral("13"));
    EXPECT_EQ(BillPrint::TextCode(st(), 210), QStringLiteral("2"));
    EXPECT_EQ(BillPrint::TextCode(st(), 67), QStringLiteral("8"));
    EXPECT_TRUE(set().exists(QStringLiteral("SELECT 1 FROM FormDef WHERE FormName = 'FrmPurPhrmI'")));
    // Another opening must add nothing: a second row for 93 or 92 would raise these counts to 2.
    reopen();
    EXPECT_EQ(set().value(QStringLiteral("SELECT count(*) FROM PrnFrmt WHERE DocId = 93")).toInt(), 1);
    EXPECT_EQ(st().gcnFrmt->value(QStringLiteral("SELECT count(*) FROM Frmt1 WHERE DocId = 92")).toInt(), 1);
}

TEST_P(FirstPrintTest, TheMarginsListNamesEveryKindThatHasMargins)
{
    const QList<PrintFormatSettings::MarginDocument> docs =
        PrintFormatSettings::MarginDocuments(*st().gcnFrmt, datSet());
    QHash<int, QString> byKind;
    for (const PrintFormatSettings::MarginDocument& d : docs)
        byKind.insert(d.docId, d.caption);
    EXPECT_EQ(byKind.value(93), QStringLiteral("Sales Invoice Pharma"));
    EXPECT_EQ(byKind.value(92), QStringLiteral("Purchase - Pharma"));
    EXPECT_EQ(byKind.value(97), QStringLiteral("Purchase Return - Pharma"));
    // Checks from the stored side: a document with margins but no entry in the list fails here,
    // with its number in the message.
    QSqlQuery q = st().gcnFrmt->exec(QStringLiteral("SELECT DocId FROM Frmt1"));
    while (q.next())
        EXPECT_TRUE(byKind.contains(q.value(0).toInt())) << q.value(0).toInt();
}

INSTANTIATE_BOTH_BACKENDS(FirstPrintTest);

}  // namespace
